#include "qtplatform/ReadOnlyEdit.h"
#include "platform/CodePage.h"
#include "qtplatform/DialogFont.h"
#include "qtplatform/GdiFont.h"

#include <QApplication>
#include <QClipboard>
#include <QFontDatabase>
#include <QFontInfo>
#include <QImage>
#include <QTest>
#include <QTextBlock>
#include <QTextDocument>
#include <QThread>

#include <algorithm>
#include <memory>
#include <utility>

namespace
{
// Lines of a report with every Polish letter, descenders and accents on
// capitals, so that one line's ink meets the next one's where they are too close.
const char* const kLines[] = {
    "Imię i nazwisko: Józef Żółtowski-Ślęzak",
    "Zdolność Specjalna [1]  Wiarygodność [3]  Płeć [m]",
    "ą ę ł ó ś ź ż ć ń  Ą Ę Ł Ó Ś Ź Ż Ć Ń  jjj ggg yyy",
    "ŻĄŁÓŚĆ jęgyą ŹĘŃ ÓŻ ćpqj",
    "Zgięty Łęgowski żąda pięciu złotych",
};

QImage Shot(CReadOnlyEdit& edit)
{
    return edit.viewport()->grab().toImage().convertToFormat(QImage::Format_RGB32);
}

bool RowsEqual(const QImage& a, int nRowA, const QImage& b, int nRowB)
{
    return std::equal(reinterpret_cast<const QRgb*>(a.constScanLine(nRowA)),
        reinterpret_cast<const QRgb*>(a.constScanLine(nRowA)) + a.width(),
        reinterpret_cast<const QRgb*>(b.constScanLine(nRowB)));
}

// The first and last rows with ink (anything but the background of the top
// left corner); -1 for none.
std::pair<int, int> InkRows(const QImage& image)
{
    const QRgb background = image.pixel(0, 0);
    int nFirst = -1;
    int nLast = -1;
    for (int y = 0; y < image.height(); ++y) {
        const auto* pRow = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        if (std::any_of(pRow, pRow + image.width(), [background](QRgb rgb) { return rgb != background; })) {
            if (nFirst < 0)
                nFirst = y;
            nLast = y;
        }
    }
    return { nFirst, nLast };
}
}

class TestReadOnlyEdit final : public QObject
{
    Q_OBJECT

private slots:
    void cleanup();
    void NoInkIsCut_data();
    void NoInkIsCut();
    void MadeOnAnotherThreadShowsTheSame();
    void LongUnbrokenLinesShowAndCopyAsGiven();
};

void TestReadOnlyEdit::cleanup()
{
    DialogUnits::ForceFallback(false);
}

void TestReadOnlyEdit::NoInkIsCut_data()
{
    QTest::addColumn<QString>("strFamily"); // empty: the dialog font
    QTest::addColumn<int>("nPixelSize"); // 0: the dialog font's
    QTest::newRow("Tahoma, dialog font") << QStringLiteral("Tahoma") << 0;
    QTest::newRow("Tahoma, 16 px") << QStringLiteral("Tahoma") << 16;
    QTest::newRow("Tahoma, 22 px") << QStringLiteral("Tahoma") << 22;
    QTest::newRow("DejaVu Sans, dialog font") << QStringLiteral("DejaVu Sans") << 0;
    QTest::newRow("DejaVu Sans, 17 px") << QStringLiteral("DejaVu Sans") << 17;
    // Whatever the font configuration calls sans-serif.
    QTest::newRow("the desktop's face") << QString() << 0;
}

void TestReadOnlyEdit::NoInkIsCut()
{
    QFETCH(QString, strFamily);
    QFETCH(int, nPixelSize);
    if (strFamily == QStringLiteral("Tahoma")) {
        if (CGdiFont::ResolveFamily(strFamily) != strFamily)
            QSKIP("no Tahoma here (Debian: fonts-wine)");
        DialogUnits::ForceFallback(false);
    } else {
        if (!strFamily.isEmpty() && !QFontDatabase::families().contains(strFamily))
            QSKIP("face not installed");
        DialogUnits::ForceFallback(true, strFamily.isEmpty() ? CGdiFont::FallbackFamily() : strFamily);
    }
    QFont font = DialogUnits::DialogFont();
    if (nPixelSize > 0)
        font.setPixelSize(nPixelSize);

    // Each line alone in a box, then all of them in one: every line must
    // show in the full box exactly as alone, nothing cut, nothing of its
    // neighbours in its rows.
    const auto makeEdit = [&font](const QString& strText) {
        auto pEdit = std::make_unique<CReadOnlyEdit>();
        pEdit->setFont(font);
        pEdit->resize(900, 400);
        pEdit->SetText(strText);
        return pEdit;
    };
    QStringList lines;
    for (const char* pszLine : kLines)
        lines << QString::fromUtf8(pszLine);
    const auto pAll = makeEdit(lines.join(QStringLiteral("\r\n")));
    const QImage all = Shot(*pAll);

    int nSearchFrom = 0;
    int nPreviousBottom = -1;
    for (const QString& strLine : lines) {
        const auto pAlone = makeEdit(strLine);
        const QImage alone = Shot(*pAlone);
        QCOMPARE(alone.size(), all.size());
        const auto [nTop, nBottom] = InkRows(alone);
        QVERIFY(nTop >= 0);
        // The line's glyphs reach from nTop to nBottom; where do they lie in the full box?
        int nFound = -1;
        for (int dy = nSearchFrom; nFound < 0 && nBottom + dy < all.height(); ++dy) {
            bool bSame = true;
            for (int y = nTop; bSame && y <= nBottom; ++y)
                bSame = RowsEqual(alone, y, all, y + dy);
            if (bSame)
                nFound = dy;
        }
        QVERIFY2(nFound >= 0, qPrintable(QStringLiteral("\"%1\" is cut or touched by its neighbours").arg(strLine)));
        QVERIFY2(nTop + nFound > nPreviousBottom, qPrintable(strLine));
        nSearchFrom = nFound + 1;
        nPreviousBottom = nBottom + nFound;
    }
}

void TestReadOnlyEdit::MadeOnAnotherThreadShowsTheSame()
{
    // A text made ready away from the box's thread, from Windows-1250 bytes,
    // shows as the same text given to it, after a change of font too.
    QStringList lines;
    for (std::size_t i = 0; i < 40; ++i)
        lines << QString::fromUtf8(kLines[i % std::size(kLines)]) + QString::number(i);
    const QString strText = lines.join(QStringLiteral("\r\n"));
    QByteArray cp1250 = strText.toUtf8();
    std::size_t nReplaced = 0;
    cp1250.resize(static_cast<qsizetype>(CodePage::WriteUtf8AsCp1250(
        std::string_view(cp1250.constData(), static_cast<std::size_t>(cp1250.size())), cp1250.data(), &nReplaced)));
    QCOMPARE(nReplaced, std::size_t { 0 });

    CReadOnlyEdit given;
    CReadOnlyEdit made;
    for (CReadOnlyEdit* pEdit : { &given, &made })
        pEdit->resize(300, 200);
    CReadOnlyText text(made);
    std::unique_ptr<QThread> pThread(QThread::create([&text, &cp1250] {
        text.Reserve(cp1250.size());
        text.AppendCp1250(std::string_view(cp1250.constData(), static_cast<std::size_t>(cp1250.size())));
        text.Finish();
    }));
    pThread->start();
    QVERIFY(pThread->wait(60000));
    QCOMPARE(text.Text().size(), cp1250.size());
    made.SetText(std::move(text));
    given.SetText(made.GetText());
    QCOMPARE(made.GetText(), given.GetText());
    QCOMPARE(made.document()->thread(), made.thread());
    QCOMPARE(Shot(made), Shot(given));
    QFont font = made.font();
    font.setPixelSize(font.pixelSize() > 0 ? font.pixelSize() + 5 : 19);
    for (CReadOnlyEdit* pEdit : { &given, &made })
        pEdit->setFont(font);
    QCOMPARE(Shot(made), Shot(given));
}

void TestReadOnlyEdit::LongUnbrokenLinesShowAndCopyAsGiven()
{
    // A megabyte without a space between two short lines, and lines that
    // end in each of the three ways. Laid out as it is, it would take Qt
    // minutes; the test only has to end.
    QString strLong;
    for (int i = 0; i < 1024 * 1024; ++i)
        strLong += QChar(u'a' + i % 26);
    const QString strText = QStringLiteral("Pierwszy\u00A0wiersz\r\n") + strLong + QStringLiteral("\rśrodek\n")
        + strLong.left(300) + QStringLiteral(" koniec\r\n");
    CReadOnlyEdit edit;
    edit.resize(441, 302);
    edit.show();
    edit.SetText(strText);
    QCOMPARE(edit.GetText(), strText);

    // The long line fills the box's lines, not one line beyond its edge.
    const QImage shot = Shot(edit);
    int nRight = 0;
    const QRgb background = shot.pixel(0, 0);
    for (int y = shot.height() / 2; y < shot.height() * 3 / 4; ++y)
        for (int x = 0; x < shot.width(); ++x)
            if (shot.pixel(x, y) != background)
                nRight = std::max(nRight, x);
    QVERIFY2(nRight > shot.width() * 3 / 4, qPrintable(QString::number(nRight)));

    // Copied whole, as Qt copies plain text: each line end one LF, a
    // no-break space a space, nothing added.
    QString strExpected = strText;
    strExpected.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(u'\r', u'\n').replace(u'\u00A0', u' ');
    QGuiApplication::clipboard()->clear();
    edit.selectAll();
    edit.copy();
    QCOMPARE(QGuiApplication::clipboard()->text(), strExpected);

    // Every place of the document shown is the place of its character in the text.
    const QTextDocument& document = *edit.document();
    QVERIFY(document.characterCount() > strText.size());
    for (int nPosition = 0; nPosition < document.characterCount() - 1; nPosition += 997) {
        const QChar cShown = document.characterAt(nPosition);
        if (cShown == QChar(0x200B) || cShown == QChar::ParagraphSeparator || cShown == QChar::LineSeparator)
            continue;
        QCOMPARE(strText[edit.TextOffsetOf(nPosition)], cShown);
    }
    QCOMPARE(edit.TextOffsetOf(document.characterCount() - 1), strText.size());

    // A part of the line, across places added to break it.
    QTextCursor cursor(edit.document());
    cursor.setPosition(100);
    cursor.setPosition(9000, QTextCursor::KeepAnchor);
    edit.setTextCursor(cursor);
    edit.copy();
    const int nFrom = edit.TextOffsetOf(100);
    QCOMPARE(QGuiApplication::clipboard()->text(), strText.mid(nFrom, edit.TextOffsetOf(9000) - nFrom));
}

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    TestReadOnlyEdit test;
    return QTest::qExec(&test, argc, argv);
}

#include "ReadOnlyEditTest.moc"
