/*
 * Prints a contact list as cards. Each contact becomes an HTML card laid out by QTextDocument at
 * the printer's resolution, and Layout turns the card heights into rows of two with page numbers.
 * Print then draws the title, and for each card a rounded frame and its text, starting a new page
 * whenever a placement's page number changes. Texts arrive as Windows-1250 bytes and are converted
 * and escaped before going into HTML. For a short list a bold notice follows the last card, on a
 * new page if it does not fit below it.
 */
#include "app/CardPrinter.h"

#include "generation/ExportText.h"
#include "generation/ReportWriter.h"
#include "platform/CodePage.h"

#include <QAbstractTextDocumentLayout>
#include <QPainter>
#include <QPainterPath>
#include <QPrinter>
#include <QTextDocument>

#include <algorithm>
#include <memory>

namespace
{
QString FromCp1250(std::string_view bytes)
{
    return QString::fromStdString(CodePage::Cp1250ToUtf8(bytes));
}

// Text for the HTML of a card: escaped, control characters as blanks, as the
// HTML export has them.
QString HtmlText(std::string_view bytes)
{
    QString str = FromCp1250(bytes);
    for (QChar& c : str)
        if ((c.unicode() < 0x20 && c != u'\t') || c.unicode() == 0x7F)
            c = u' ';
    return str.toHtmlEscaped();
}

QString CardHtml(const GeneratedContact& contact)
{
    // A label stays with its value; the three may wrap between them.
    const QString strLevel = QStringLiteral("%1:&nbsp;<b>%2</b>&nbsp;&nbsp;&nbsp; ");
    // The names are filled by one two-argument call, a single pass, so a name holding "%1" is not
    // substituted again.
    return QStringLiteral("<p style=\"font-size:12pt; font-weight:bold; margin:0\">"
                          "<span style=\"color:#555555; font-weight:normal\">%1.</span> %2 %3</p>")
               .arg(contact.nNumber)
               .arg(HtmlText(contact.svFirstName), HtmlText(contact.svSurname))
        + QStringLiteral("<p style=\"font-size:9.5pt; color:#333333; margin-top:4px; margin-bottom:4px\">")
        + strLevel.arg(FromCp1250(CReportWriter::s_pszSpecialAbility)).arg(contact.nSpecialAbility)
        + strLevel.arg(FromCp1250(CReportWriter::s_pszReliability)).arg(contact.nReliability)
        + QStringLiteral("%1:&nbsp;<b>%2</b></p>")
              .arg(FromCp1250(CReportWriter::s_pszSex), HtmlText(ExportText::SexWord(contact.cSex)))
        + QStringLiteral("<p style=\"font-size:11pt; margin:0\">") + HtmlText(contact.svText) + QStringLiteral("</p>");
}

// A text laid out for the printer's resolution.
std::unique_ptr<QTextDocument> MakeDocument(const QString& strHtml, double dWidth, QPrinter& printer)
{
    auto pDocument = std::make_unique<QTextDocument>();
    // With the printer as paint device the font metrics follow its resolution, so the heights
    // measured here match what is drawn.
    pDocument->documentLayout()->setPaintDevice(&printer);
    pDocument->setDocumentMargin(0);
    pDocument->setDefaultFont(QFont(QStringLiteral("DejaVu Sans"), 11));
    pDocument->setHtml(strHtml);
    pDocument->setTextWidth(dWidth);
    return pDocument;
}
} // namespace

std::vector<CCardPrinter::Placement> CCardPrinter::Layout(
    const std::vector<double>& heights, const QSizeF& page, double dGap, double dTop)
{
    std::vector<Placement> placements;
    // Each column is half of what is left after one gap: a page 190 wide with a gap of 10 gives
    // cards 90 wide, the right one starting at 100.
    const double dWidth = (page.width() - dGap) / 2;
    int nPage = 0;
    double dY = dTop;
    for (std::size_t i = 0; i < heights.size(); i += 2) {
        // A row is as tall as its taller card; an odd last card forms a row alone.
        const double dRow = i + 1 < heights.size() ? std::max(heights[i], heights[i + 1]) : heights[i];
        // A row already at a page's top stays there even when too tall, so it is drawn past the
        // bottom. Example: page height 100, dTop 20 and a row of 90 give 110, so the row goes to
        // page 1 at 0.
        if (dY > 0 && dY + dRow > page.height()) {
            ++nPage;
            dY = 0;
        }
        for (std::size_t j = i; j < std::min(i + 2, heights.size()); ++j)
            placements.push_back({ nPage, QRectF(j == i ? 0 : dWidth + dGap, dY, dWidth, heights[j]) });
        // The gap follows every row, the last one included.
        dY += dRow + dGap;
    }
    return placements;
}

bool CCardPrinter::Print(const ContactList& list, QPrinter& printer)
{
    QPainter painter;
    if (!painter.begin(&printer))
        return false;
    // Device units per millimetre, e.g. about 23.6 at 600 dpi.
    const double dMillimetre = printer.resolution() / 25.4;
    // The painter's origin is the printable area's corner, so only its size is used.
    const QRectF page = printer.pageLayout().paintRectPixels(printer.resolution());
    const QSizeF size = page.size();
    const double dGap = 3 * dMillimetre;
    const double dPadding = 3 * dMillimetre;
    const double dCardWidth = (size.width() - dGap) / 2;

    const auto title = MakeDocument(
        QStringLiteral("<p style=\"font-size:15pt; font-weight:bold\">Kontakty</p>"), size.width(), printer);
    std::vector<std::unique_ptr<QTextDocument>> cards;
    std::vector<double> heights;
    for (const GeneratedContact& contact : list.contacts) {
        // The text is narrower than the card by the padding on both sides, and the card's height
        // adds the padding back.
        cards.push_back(MakeDocument(CardHtml(contact), dCardWidth - 2 * dPadding, printer));
        heights.push_back(cards.back()->size().height() + 2 * dPadding);
    }
    const double dTop = title->size().height() + dGap;
    const std::vector<Placement> placements = Layout(heights, size, dGap, dTop);

    const auto drawAt = [&](QTextDocument& document, const QPointF& point) {
        painter.save();
        painter.translate(point);
        document.drawContents(&painter);
        painter.restore();
    };
    drawAt(*title, QPointF(0, 0));
    QPen pen(QColor(0x44, 0x44, 0x44));
    pen.setWidthF(0.3 * dMillimetre);
    int nPage = 0;
    // The lowest card edge on the current page, which places the shortage notice; it restarts at 0
    // on each new page.
    double dBottom = dTop;
    for (std::size_t i = 0; i < placements.size(); ++i) {
        const Placement& placement = placements[i];
        // Layout only ever raises the page number, so a change always means the next page.
        if (placement.nPage != nPage) {
            printer.newPage();
            nPage = placement.nPage;
            dBottom = 0;
        }
        painter.setPen(pen);
        painter.setBrush(Qt::NoBrush);
        painter.drawRoundedRect(placement.rect, 2 * dMillimetre, 2 * dMillimetre);
        drawAt(*cards[i], placement.rect.topLeft() + QPointF(dPadding, dPadding));
        dBottom = std::max(dBottom, placement.rect.bottom());
    }
    if (list.IsShort()) {
        const auto shortage = MakeDocument(
            QStringLiteral("<p style=\"font-weight:bold\">%1</p>").arg(FromCp1250(CReportWriter::s_pszShortage)),
            size.width(), printer);
        // The notice moves to a new page only when it does not fit between the lowest card and the
        // page's bottom.
        if (dBottom + dGap + shortage->size().height() > size.height()) {
            printer.newPage();
            dBottom = 0;
        }
        drawAt(*shortage, QPointF(0, dBottom + dGap));
    }
    return painter.end();
}
