/*
 * Registers with Embind the value types and the CWebSession class that the page's JavaScript
 * calls. Small structs cross as plain objects copied by value, and vectors cross as list classes.
 * One free function hands out the shipped data files.
 */
#include "web/ShippedBase.h"
#include "web/WebSession.h"

#include <emscripten/bind.h>

namespace
{
// A file of the shipped base as a Uint8Array of its own: a user base that
// replaces only some files takes the others from here.
emscripten::val ShippedFile(int nFile)
{
    // Only 0 and 1 are tested; every other number yields Surnames.
    const std::string_view bytes = nFile == 0 ? ShippedBase::Descriptions()
        : nFile == 1                          ? ShippedBase::FirstNames()
                                              : ShippedBase::Surnames();
    const auto view = emscripten::typed_memory_view(bytes.size(), reinterpret_cast<const unsigned char*>(bytes.data()));
    // Constructing a Uint8Array from the memory view copies the bytes, so the page's array does
    // not depend on the module's memory.
    return emscripten::val::global("Uint8Array").new_(view);
}
} // namespace

// The page's view of the core: Module.WebSession and the plain values it
// passes. Strings from the page arrive as UTF-8, or as bytes when the page
// hands over a Uint8Array (a data file).
EMSCRIPTEN_BINDINGS(merovil)
{
    using namespace emscripten;

    // value_object fields are copied to and from JavaScript properties under these names on each
    // call.
    value_object<CurveValues>("CurveValues")
        .field("start", &CurveValues::dStart)
        .field("end", &CurveValues::dEnd)
        .field("nonlinearity", &CurveValues::dNonlinearity);
    value_object<WebNumber>("WebNumber").field("ok", &WebNumber::bOk).field("value", &WebNumber::dValue);
    value_object<WebFileInfo>("WebFileInfo")
        .field("encoding", &WebFileInfo::nEncoding)
        .field("replaced", &WebFileInfo::nReplaced);
    value_object<WebCurve>("WebCurve").field("ok", &WebCurve::bOk).field("values", &WebCurve::values);
    value_object<WebFinding>("WebFinding")
        .field("file", &WebFinding::strFile)
        .field("line", &WebFinding::nLine)
        .field("message", &WebFinding::strMessage);
    // Returned vectors arrive as these classes and are read with size() and get(i).
    register_vector<int>("IntList");
    register_vector<double>("DoubleList");
    register_vector<WebFinding>("FindingList");
    // 0 Opis.frd, 1 Imiona.frd, 2 Nazw.frd.
    function("shippedFile", &ShippedFile);

    // Entries added with function need a WebSession instance; class_function entries are called on
    // Module.WebSession itself.
    class_<CWebSession>("WebSession")
        .constructor<>()
        .function("loadShipped", &CWebSession::LoadShipped)
        .function("loadFiles", &CWebSession::LoadFiles)
        .function("loadFailure", &CWebSession::GetLoadFailure)
        .function("statsText", &CWebSession::GetStatsText)
        .function("levelCounts", &CWebSession::GetLevelCounts)
        .function("descriptionCount", &CWebSession::GetDescriptionCount)
        .function("generate", &CWebSession::Generate)
        .function("report", &CWebSession::GetReport)
        .function("markdown", &CWebSession::GetMarkdown)
        .function("json", &CWebSession::GetJson)
        .function("csv", &CWebSession::GetCsv)
        .function("contactCount", &CWebSession::GetContactCount)
        .function("isShort", &CWebSession::IsShort)
        .class_function("check", &CWebSession::Check)
        .class_function("describeFile", &CWebSession::DescribeFile)
        .class_function("distribution", &CWebSession::GetDistribution)
        .class_function("formatShare", &CWebSession::FormatShare)
        .class_function("curveValues", &CWebSession::GetCurveValues)
        .class_function("curveLevels", &CWebSession::GetCurveLevels)
        .class_function("formatAxis", &CWebSession::FormatAxis)
        .class_function("readFieldDouble", &CWebSession::ReadFieldDouble)
        .class_function("readFieldInt", &CWebSession::ReadFieldInt)
        .class_function("formatFieldDouble", &CWebSession::FormatFieldDouble)
        .class_function("readCount", &CWebSession::ReadCount)
        .class_function("readSeed", &CWebSession::ReadSeed)
        .class_function("readCurve", &CWebSession::ReadCurve);
}
