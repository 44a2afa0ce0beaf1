/*
 * Reads a data file whole into page memory, or copies given bytes into the same layout, then picks
 * the file's encoding, turns UTF-8 into Windows-1250 inside that same buffer, and cuts the content
 * at the first Ctrl-Z while noting whether a NUL comes before it. ReadAll and CopyAll clear their
 * outputs first and always leave at least one unused byte after the content. ToCp1250 expects the
 * bytes to lie at the start of the buffer that one of them filled, and Content is then built from
 * its result for the line walk.
 */
#include "base/DataFile.h"

#include "platform/CodePage.h"
#include "platform/InputFile.h"
#include "platform/Scan.h"

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <utility>

namespace
{
// The system's text for EFBIG followed by the size and the limit, e.g. "(3000000000 bytes; the
// limit is 2147483647)".
std::string TooLarge(std::size_t nSize)
{
    return std::string(std::strerror(EFBIG)) + " (" + std::to_string(nSize) + " bytes; the limit is "
        + std::to_string(CDataFile::s_nMaxSize) + ")";
}

std::string OutOfMemory(std::size_t nSize)
{
    return std::string(std::strerror(ENOMEM)) + " (" + std::to_string(nSize) + " bytes)";
}
} // namespace

bool CDataFile::ReadAll(
    const std::string& strPath, CPageMemory& buffer, std::string_view& bytes, std::string& strReason)
{
    // Cleared first, so that after any failure neither output still holds an earlier file.
    buffer.Free();
    bytes = {};
    CInputFile file;
    int nError = 0;
    CInputFile::Kind kind = CInputFile::Kind::Other;
    std::uint64_t nStated = 0;
    // Both calls report their failure through nError, which becomes the reason.
    if (!file.Open(strPath, nError) || !file.Describe(kind, nStated, nError)) {
        strReason = std::strerror(nError);
        return false;
    }
    if (kind == CInputFile::Kind::Directory) {
        strReason = std::strerror(EISDIR);
        return false;
    }
    if (kind != CInputFile::Kind::Regular) {
        strReason = "not a regular file";
        return false;
    }
    if (nStated > s_nMaxSize) {
        // On a 32-bit build a stated size can exceed SIZE_MAX, so it is clamped before being cast
        // for the message.
        strReason = TooLarge(static_cast<std::size_t>(std::min<std::uint64_t>(nStated, SIZE_MAX)));
        return false;
    }
    const std::size_t nStatedSize = static_cast<std::size_t>(nStated);
    // The stated size is a first guess only: a file may grow while it is
    // read, and some report no size at all. The buffer keeps one byte more
    // than it holds, so reading on until the end is met always has room.
    std::size_t nSize = 0;
    // A file that states size 0 still gets a one-byte buffer, so the first read has room.
    if (!buffer.Allocate(nStatedSize + 1)) {
        strReason = OutOfMemory(nStatedSize + 1);
        return false;
    }
    for (;;) {
        const std::ptrdiff_t nRead = file.Read(buffer.Data() + nSize, buffer.Size() - nSize, nError);
        if (nRead == 0)
            break;
        if (nRead < 0) {
            strReason = std::strerror(nError);
            buffer.Free();
            return false;
        }
        nSize += static_cast<std::size_t>(nRead);
        // While room remains the loop reads on, so when Read finally returns 0 at least one byte
        // of the buffer is still unused.
        if (nSize < buffer.Size())
            continue;
        // With the buffer capped at s_nMaxSize + 1 bytes, a file of exactly s_nMaxSize bytes still
        // ends with its spare byte, and only filling that byte gets here.
        if (nSize > s_nMaxSize) {
            strReason = TooLarge(nSize);
            buffer.Free();
            return false;
        }
        CPageMemory larger;
        // At least doubles and never below 64 KiB: a stated size of 0 fills the one-byte buffer
        // and grows it to 65536, where a 40000-byte file then fits.
        const std::size_t nLarger = std::min(std::max(2 * nSize, std::size_t { 65536 }), s_nMaxSize + 1);
        if (!larger.Allocate(nLarger)) {
            strReason = OutOfMemory(nLarger);
            buffer.Free();
            return false;
        }
        std::memcpy(larger.Data(), buffer.Data(), nSize);
        buffer = std::move(larger);
    }
    bytes = std::string_view(buffer.Data(), nSize);
    return true;
}

bool CDataFile::CopyAll(std::string_view source, CPageMemory& buffer, std::string_view& bytes, std::string& strReason)
{
    buffer.Free();
    bytes = {};
    if (source.size() > s_nMaxSize) {
        strReason = TooLarge(source.size());
        return false;
    }
    if (!buffer.Allocate(source.size() + 1)) {
        strReason = OutOfMemory(source.size() + 1);
        return false;
    }
    // An empty source may have no data pointer, so memcpy is skipped.
    if (!source.empty())
        std::memcpy(buffer.Data(), source.data(), source.size());
    bytes = std::string_view(buffer.Data(), source.size());
    return true;
}

CDataFile::Encoding CDataFile::DetectEncoding(std::string_view bytes)
{
    // Checked before the scan, so a file with the mark is read as UTF-8 even when the rest is
    // plain ASCII.
    if (bytes.starts_with(s_svByteOrderMark))
        return Encoding::Utf8WithBom;
    const CodePage::Utf8Scan scan = CodePage::ScanUtf8(bytes);
    // Pure ASCII scans as valid but not multi-byte and is taken as Windows-1250; it reads the same
    // in both encodings, so nothing needs converting.
    return scan.bValid && scan.bMultiByte ? Encoding::Utf8 : Encoding::Cp1250;
}

std::string_view CDataFile::ToCp1250(CPageMemory& buffer, std::string_view bytes, Encoding encoding)
{
    if (encoding == Encoding::Cp1250)
        return bytes;
    if (encoding == Encoding::Utf8WithBom)
        bytes.remove_prefix(s_svByteOrderMark.size());
    // The output starts at the buffer's first byte even when the mark was skipped, and its length
    // is what the conversion returns.
    return std::string_view(buffer.Data(), CodePage::WriteUtf8AsCp1250(bytes, buffer.Data()));
}

std::string_view CDataFile::UpToEndOfFile(std::string_view bytes)
{
    const std::size_t nCtrlZ = bytes.find('\x1A');
    return nCtrlZ == std::string_view::npos ? bytes : bytes.substr(0, nCtrlZ);
}

CDataFile::Content::Content(std::string_view bytes)
{
    // One pass for both bytes, sixteen at a time: a large file is read from
    // memory once instead of twice.
    std::size_t i = 0;
    std::size_t nEnd = bytes.size();
#ifdef __SSE2__
    const __m128i ctrlZ = _mm_set1_epi8('\x1A');
    const __m128i nul = _mm_setzero_si128();
    for (; i + 16 <= bytes.size(); i += 16) {
        const __m128i chunk = _mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes.data() + i));
        const unsigned nCtrlZ = static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(chunk, ctrlZ)));
        const unsigned nNul = static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(chunk, nul)));
        if ((nCtrlZ | nNul) == 0)
            continue;
        if (nCtrlZ != 0) {
            // nCtrlZ & (0 - nCtrlZ) keeps the lowest set bit; for a Ctrl-Z at byte 3 that is
            // 0b1000, less one 0b0111, so only NULs at bytes 0 to 2 count.
            const unsigned nBefore = (nCtrlZ & (0u - nCtrlZ)) - 1; // the bits below the first Ctrl-Z
            bNul = bNul || (nNul & nBefore) != 0;
            nEnd = i + static_cast<std::size_t>(__builtin_ctz(nCtrlZ));
            break;
        }
        // This chunk has no Ctrl-Z, so each of its NULs lies inside the content.
        bNul = true;
    }
#endif
    // Finishes the last bytes that do not fill sixteen, or every byte when SSE2 is absent.
    for (; i < nEnd; ++i) {
        if (bytes[i] == '\x1A') {
            nEnd = i;
            break;
        }
        bNul = bNul || bytes[i] == '\0';
    }
    text = bytes.substr(0, nEnd);
}
