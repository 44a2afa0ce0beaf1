// The main window and its About box as assistive tools see them, through
// Qt's accessibility interfaces: names, roles, the charts' descriptions and
// the actions.

#include "about/AboutDlg.h"
#include "app/ContactGenApp.h"
#include "app/ContactGenDlg.h"
#include "charts/ExpStatic.h"
#include "qtplatform/MsgBox.h"
#include "support/Cp1250File.h"

#include <QAccessible>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSet>
#include <QStringEncoder>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <memory>
#include <string>

namespace
{
// Levels 1-10, 2-4, 4 and 9-10: per level 1, 2, 2, 3, 1, 1, 1, 1, 2, 2.
const char kBase[] = "@poziom:1-10 plec:n\r\nA\r\n@poziom:2-4 plec:k\r\nB\r\n"
                     "@poziom:4-4 plec:m\r\nC\r\n@poziom:9-10 plec:n\r\nD\r\n";

// The default curve (1, 10, 2) puts 152, 211, 148, 114, 92, 79, 67, 60, 53
// and 24 of its 1000 samples on the levels 1 to 10.
const char kDefaultShares[] = "poziom 1: 15.2%, poziom 2: 21.1%, poziom 3: 14.8%, poziom 4: 11.4%, "
                              "poziom 5: 9.2%, poziom 6: 7.9%, poziom 7: 6.7%, poziom 8: 6%, "
                              "poziom 9: 5.3%, poziom 10: 2.4%";
// A flat curve at 5: every sample on level 5.
const char kFlatFiveShares[] = "poziom 1: 0%, poziom 2: 0%, poziom 3: 0%, poziom 4: 0%, poziom 5: 100%, "
                               "poziom 6: 0%, poziom 7: 0%, poziom 8: 0%, poziom 9: 0%, poziom 10: 0%";

// The expected Polish names are UTF-8 literals and must be read as UTF-8.
QString Utf8(const char* psz)
{
    return QString::fromUtf8(psz);
}

QAccessibleInterface* Accessible(QObject* pObject)
{
    QAccessibleInterface* pInterface = QAccessible::queryAccessibleInterface(pObject);
    // Aborts the whole run instead of returning null, so callers can use the result without
    // checking it.
    if (!pInterface)
        qFatal("no accessible interface for %s", qPrintable(pObject->objectName()));
    return pInterface;
}

// Every control a user can reach or read: the dialog's own named controls,
// and in the About box every push button and label.
QList<QWidget*> Controls(const QWidget& dlg)
{
    QList<QWidget*> controls;
    for (QWidget* pWidget : dlg.findChildren<QWidget*>()) {
        // Direct children with an object name count as the dialog's own. Nested widgets count only
        // if they are push buttons or, when dlg's window is an About box, labels.
        const bool bNamed = pWidget->parentWidget() == &dlg && !pWidget->objectName().isEmpty();
        const bool bControl = bNamed || qobject_cast<QPushButton*>(pWidget)
            || (qobject_cast<CAboutDlg*>(dlg.window()) && qobject_cast<QLabel*>(pWidget));
        if (bControl)
            controls.append(pWidget);
    }
    return controls;
}

// Names each control once: empty or repeated names come back as failures.
QStringList NamingFaults(const QWidget& dlg)
{
    // Each name is added to names after it is checked, so of two controls sharing a name, the
    // later one is reported. A second empty name is still reported only as "no name".
    QStringList faults;
    QSet<QString> names;
    for (QWidget* pWidget : Controls(dlg)) {
        const QString strName = Accessible(pWidget)->text(QAccessible::Name);
        if (strName.isEmpty())
            faults << pWidget->objectName() + QStringLiteral(": no name");
        else if (names.contains(strName))
            faults << pWidget->objectName() + QStringLiteral(": repeats ") + strName;
        names.insert(strName);
    }
    return faults;
}
}

class TestAccessibility final : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void ControlsNamedAndLabelled_data();
    void ControlsNamedAndLabelled();
    void EveryControlNamedOnce();
    void IconButtonsExplainThemselves();
    void ChartsDescribeWhatTheyShow();
    void DescriptionsFollowReload();
    void DescriptionsFollowCurveEdits();
    void DefaultActionSwitchesView();
    void SpinActionsStepLikeArrows();
    void TabOrderAndFocusUnchanged();
    void AboutBoxNamesEverything();

private:
    // Writes the three data files under Dane in the working directory; only the descriptions file
    // changes between calls.
    void WriteBase(const std::string& strDescriptions);
    void OpenDialog();
    // Aborts the run when the control is missing, so callers never receive null.
    template <typename T = QWidget> T* Find(const char* pszId) const
    {
        T* pWidget = m_pDlg->findChild<T*>(QString::fromLatin1(pszId));
        if (!pWidget)
            qFatal("no control %s", pszId);
        return pWidget;
    }
    // The Description text of a control, which for charts lists what they show.
    QString Description(const char* pszId) const { return Accessible(Find(pszId))->text(QAccessible::Description); }
    // Fails the test when the interface has no actions or lacks strAction, and reports the actions
    // it does offer.
    static void Act(QAccessibleInterface* pInterface, const QString& strAction);

    // A fresh working directory for each test holds the data files.
    std::unique_ptr<QTemporaryDir> m_pDir;
    // Made by OpenDialog and destroyed in cleanup before the hook is cleared.
    std::unique_ptr<CContactGenDlg> m_pDlg;
    QString m_strOldDir;
};

void TestAccessibility::init()
{
    // The current directory is saved before the temporary one is made current.
    m_strOldDir = QDir::currentPath();
    m_pDir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_pDir->isValid());
    QVERIFY(QDir::setCurrent(m_pDir->path()));
    // Any message box the dialog would show fails the test and reports its text.
    MsgBox::SetHook([](QWidget*, const QString& strText, const QString&, MsgBox::Icon) {
        QFAIL(qPrintable(QStringLiteral("unexpected message: ") + strText));
    });
}

void TestAccessibility::cleanup()
{
    // The dialog is destroyed first, so anything it shows while closing still reaches the failing
    // hook.
    m_pDlg.reset();
    MsgBox::SetHook(nullptr);
    QDir::setCurrent(m_strOldDir);
    m_pDir.reset();
}

void TestAccessibility::WriteBase(const std::string& strDescriptions)
{
    QDir(m_pDir->path()).mkpath(QStringLiteral("Dane"));
    const auto write = [this](const char* pszName, const std::string& strUtf8) {
        // The texts are given in UTF-8 and written through WriteCp1250File into Dane.
        QVERIFY(WriteCp1250File(m_pDir->filePath(QStringLiteral("Dane/") + QString::fromLatin1(pszName)), strUtf8));
    };
    write("Nazw.frd", "Nowak\r\n");
    // One male name and one female name, under the {meskie} and {zenskie} sections.
    write("Imiona.frd", "{meskie}\r\nJan\r\n{zenskie}\r\nAnna\r\n");
    write("Opis.frd", strDescriptions);
}

void TestAccessibility::OpenDialog()
{
    // The base is written before the dialog is created, and the chart descriptions below count the
    // descriptions in kBase.
    WriteBase(kBase);
    m_pDlg = std::make_unique<CContactGenDlg>();
    QVERIFY(m_pDlg->InitDialog());
    m_pDlg->show();
    m_pDlg->activateWindow();
    // Waits for activation, since the focus and tab checks need an active window.
    QVERIFY(QTest::qWaitForWindowActive(m_pDlg.get()));
}

void TestAccessibility::Act(QAccessibleInterface* pInterface, const QString& strAction)
{
    QAccessibleActionInterface* pActions = pInterface->actionInterface();
    QVERIFY(pActions);
    QVERIFY2(pActions->actionNames().contains(strAction), qPrintable(pActions->actionNames().join(u',')));
    pActions->doAction(strAction);
}

void TestAccessibility::ControlsNamedAndLabelled_data()
{
    QTest::addColumn<QString>("strId");
    QTest::addColumn<int>("nRole");
    QTest::addColumn<QString>("strName");
    QTest::addColumn<QString>("strLabel"); // the label a reader names as its label; empty: none
    // pszLabel defaults to empty, which means the control must have no label relation.
    const auto row = [](const char* pszId, QAccessible::Role role, const char* pszName, const char* pszLabel = "") {
        QTest::newRow(pszId) << QString::fromLatin1(pszId) << int(role) << Utf8(pszName) << Utf8(pszLabel);
    };
    row("editLevel", QAccessible::EditableText, "Poziom/Wartość", "Poziom/Wartość:");
    row("spinLevel", QAccessible::SpinBox, "Poziom/Wartość, zwiększ/zmniejsz");
    row("checkUseChances", QAccessible::CheckBox, "Uwzględniaj 'szanse' z opisów");
    row("btnGenerate", QAccessible::Button, "Generuj kontakty!");
    row("btnReload", QAccessible::Button, "Wczytaj bazę ponownie");
    row("editSpecialStart", QAccessible::EditableText, "Zdolność specjalna: wartość początkowa", "Wartość początkowa:");
    row("spinSpecialStart", QAccessible::SpinBox, "Zdolność specjalna: wartość początkowa, zwiększ/zmniejsz");
    row("editSpecialEnd", QAccessible::EditableText, "Zdolność specjalna: wartość końcowa", "Wartość końcowa:");
    row("spinSpecialEnd", QAccessible::SpinBox, "Zdolność specjalna: wartość końcowa, zwiększ/zmniejsz");
    row("editSpecialNonlinearity", QAccessible::EditableText, "Zdolność specjalna: nieliniowość", "Nieliniowość:");
    row("spinSpecialNonlinearity", QAccessible::SpinBox, "Zdolność specjalna: nieliniowość, zwiększ/zmniejsz");
    row("editReliabilityStart", QAccessible::EditableText, "Wiarygodność: wartość początkowa", "Wartość początkowa:");
    row("spinReliabilityStart", QAccessible::SpinBox, "Wiarygodność: wartość początkowa, zwiększ/zmniejsz");
    row("editReliabilityEnd", QAccessible::EditableText, "Wiarygodność: wartość końcowa", "Wartość końcowa:");
    row("spinReliabilityEnd", QAccessible::SpinBox, "Wiarygodność: wartość końcowa, zwiększ/zmniejsz");
    row("editReliabilityNonlinearity", QAccessible::EditableText, "Wiarygodność: nieliniowość", "Nieliniowość:");
    row("spinReliabilityNonlinearity", QAccessible::SpinBox, "Wiarygodność: nieliniowość, zwiększ/zmniejsz");
    row("editOutput", QAccessible::EditableText, "Raport");
    row("chartLevels", QAccessible::Chart, "Opisy na poziom zdolności specjalnej");
    row("chartSpecial", QAccessible::Chart, "Rozkład poziomów: zdolność specjalna");
    row("chartReliability", QAccessible::Chart, "Rozkład poziomów: wiarygodność");
    row("btnAbout", QAccessible::Button, "O programie...");
}

void TestAccessibility::ControlsNamedAndLabelled()
{
    QFETCH(QString, strId);
    QFETCH(int, nRole);
    QFETCH(QString, strName);
    QFETCH(QString, strLabel);
    OpenDialog();
    QWidget* pControl = Find(qPrintable(strId));
    QAccessibleInterface* pInterface = Accessible(pControl);
    QCOMPARE(int(pInterface->role()), nRole);
    QCOMPARE(pInterface->text(QAccessible::Name), strName);

    const auto labels = pInterface->relations(QAccessible::Label);
    // Controls without a label in the row must report no label relation at all.
    if (strLabel.isEmpty()) {
        QVERIFY(labels.isEmpty());
        return;
    }
    QCOMPARE(labels.size(), 1);
    QCOMPARE(labels[0].first->text(QAccessible::Name), strLabel);
    // The label of its own group, on the field's line rather than the other group's.
    const QRect rcLabel = labels[0].first->rect();
    const QRect rcField = pInterface->rect();
    // The label's centre must lie within one field height of the field's centre. For example, a
    // field 20 high centred at y 100 accepts a label centred anywhere from 81 to 119.
    QVERIFY(qAbs(rcLabel.center().y() - rcField.center().y()) < rcField.height());
}

void TestAccessibility::EveryControlNamedOnce()
{
    OpenDialog();
    // Counts what Controls finds in the main dialog.
    QCOMPARE(Controls(*m_pDlg).size(), 24); // the 24 named controls
    // Names must be unique and non-empty. The statistics then count the kBase entries: M 3 from A,
    // C and D, and K 3 from A, B and D, so plec:n counts for both.
    QCOMPARE(NamingFaults(*m_pDlg), QStringList());
    // The statistics read as they are shown.
    QCOMPARE(Accessible(Find("staticStats"))->text(QAccessible::Name),
        Utf8("Opisów: 4\nOpisów M: 3\nOpisów K: 3\nImion M: 1\nImion K: 1\nNazwisk: 1"));
}

void TestAccessibility::IconButtonsExplainThemselves()
{
    OpenDialog();
    QCOMPARE(Find("btnReload")->toolTip(), Utf8("Wczytaj bazę ponownie"));
    QCOMPARE(Find("btnAbout")->toolTip(), Utf8("O programie..."));
    // The buttons with text need none.
    QCOMPARE(Find("btnGenerate")->toolTip(), QString());
}

void TestAccessibility::ChartsDescribeWhatTheyShow()
{
    OpenDialog();
    QCOMPARE(Description("chartLevels"),
        QStringLiteral("poziom 1: 1, poziom 2: 2, poziom 3: 2, poziom 4: 3, poziom 5: 1, poziom 6: 1, "
                       "poziom 7: 1, poziom 8: 1, poziom 9: 2, poziom 10: 2"));
    // The description starts with the current view, bars by default, followed by the shares of the
    // default curve.
    QCOMPARE(Description("chartSpecial"), Utf8("Widok: słupki; ") + Utf8(kDefaultShares));
    QCOMPARE(Description("chartReliability"), Utf8("Widok: słupki; ") + Utf8(kDefaultShares));
    // The bar chart only shows: nothing to press.
    QAccessibleActionInterface* pActions = Accessible(Find("chartLevels"))->actionInterface();
    // Either no action interface or one with no actions is accepted.
    QVERIFY(!pActions || pActions->actionNames().isEmpty());
}

void TestAccessibility::DescriptionsFollowReload()
{
    OpenDialog();
    // Adds E on levels 5 to 7, so levels 5, 6 and 7 go from 1 to 2 once the reload button reads
    // the files again.
    WriteBase(std::string(kBase) + "@poziom:5-7 plec:m\r\nE\r\n");
    Find<QPushButton>("btnReload")->click();
    QCOMPARE(Description("chartLevels"),
        QStringLiteral("poziom 1: 1, poziom 2: 2, poziom 3: 2, poziom 4: 3, poziom 5: 2, poziom 6: 2, "
                       "poziom 7: 2, poziom 8: 1, poziom 9: 2, poziom 10: 2"));
    // The curves stay as they are.
    QCOMPARE(Description("chartSpecial"), Utf8("Widok: słupki; ") + Utf8(kDefaultShares));
}

void TestAccessibility::DescriptionsFollowCurveEdits()
{
    OpenDialog();
    // Typed: the special-ability curve made flat at level 5.
    Find<QLineEdit>("editSpecialEnd")->setText(QStringLiteral("5"));
    Find<QLineEdit>("editSpecialStart")->setText(QStringLiteral("5"));
    QCOMPARE(Description("chartSpecial"), Utf8("Widok: słupki; ") + Utf8(kFlatFiveShares));
    QCOMPARE(Description("chartReliability"), Utf8("Widok: słupki; ") + Utf8(kDefaultShares));

    // Stepped: the reliability curve's nonlinearity from 2.1 by text back to 2 by its spin.
    Find<QLineEdit>("editReliabilityNonlinearity")->setText(QStringLiteral("2.1"));
    QVERIFY(Description("chartReliability") != Utf8("Widok: słupki; ") + Utf8(kDefaultShares));
    // The decrease action steps the nonlinearity down by a tenth, from 2.1 to 2, which brings back
    // the default shares.
    Act(Accessible(Find("spinReliabilityNonlinearity")), QAccessibleActionInterface::decreaseAction());
    QCOMPARE(Find<QLineEdit>("editReliabilityNonlinearity")->text(), QStringLiteral("2"));
    QCOMPARE(Description("chartReliability"), Utf8("Widok: słupki; ") + Utf8(kDefaultShares));
}

void TestAccessibility::DefaultActionSwitchesView()
{
    OpenDialog();
    // Cast to CExpStatic so the test can read m_nDisplayMode directly.
    auto* pSpecial = Find<CExpStatic>("chartSpecial");
    auto* pReliability = Find<CExpStatic>("chartReliability");
    QAccessibleInterface* pInterface = Accessible(pSpecial);
    // A reader's default action is the first one.
    QCOMPARE(pInterface->actionInterface()->actionNames().value(0), QAccessibleActionInterface::pressAction());

    Act(pInterface, QAccessibleActionInterface::pressAction());
    // Only the pressed chart switches. Mode 0 goes with the curve description and mode 1 with the
    // bars.
    QCOMPARE(pSpecial->m_nDisplayMode, 0);
    QCOMPARE(pReliability->m_nDisplayMode, 1);
    QCOMPARE(Description("chartSpecial"), Utf8("Widok: krzywa; ") + Utf8(kDefaultShares));
    QCOMPARE(Description("chartReliability"), Utf8("Widok: słupki; ") + Utf8(kDefaultShares));

    // Action and click are one and the same switch.
    QTest::mouseClick(pSpecial, Qt::LeftButton, Qt::NoModifier, QPoint(20, 20));
    QCOMPARE(pSpecial->m_nDisplayMode, 1);
    QCOMPARE(Description("chartSpecial"), Utf8("Widok: słupki; ") + Utf8(kDefaultShares));
    Act(Accessible(pReliability), QAccessibleActionInterface::pressAction());
    QCOMPARE(pReliability->m_nDisplayMode, 0);
    QCOMPARE(pSpecial->m_nDisplayMode, 1);
}

void TestAccessibility::SpinActionsStepLikeArrows()
{
    OpenDialog();
    // The level spin stops at its range, 1 to 10.
    QAccessibleInterface* pLevel = Accessible(Find("spinLevel"));
    // Starting from level 1, one step up gives 2; two steps down stop at 1, the bottom of the
    // range.
    Act(pLevel, QAccessibleActionInterface::increaseAction());
    QCOMPARE(Find<QLineEdit>("editLevel")->text(), QStringLiteral("2"));
    Act(pLevel, QAccessibleActionInterface::decreaseAction());
    Act(pLevel, QAccessibleActionInterface::decreaseAction());
    QCOMPARE(Find<QLineEdit>("editLevel")->text(), QStringLiteral("1"));
    // A curve spin moves its value by a tenth, as its arrows do.
    QAccessibleInterface* pNonlinearity = Accessible(Find("spinSpecialNonlinearity"));
    // The nonlinearity goes from 2 to 2.1 and back to 2, then down to 1.9, while the start value
    // stays 1.
    Act(pNonlinearity, QAccessibleActionInterface::increaseAction());
    QCOMPARE(Find<QLineEdit>("editSpecialNonlinearity")->text(), QStringLiteral("2.1"));
    Act(pNonlinearity, QAccessibleActionInterface::decreaseAction());
    Act(pNonlinearity, QAccessibleActionInterface::decreaseAction());
    QCOMPARE(Find<QLineEdit>("editSpecialNonlinearity")->text(), QStringLiteral("1.9"));
    QCOMPARE(Find<QLineEdit>("editSpecialStart")->text(), QStringLiteral("1"));
}

void TestAccessibility::TabOrderAndFocusUnchanged()
{
    OpenDialog();
    // Focus starts on comboMode when the dialog opens.
    QCOMPARE(QApplication::focusWidget(), Find("comboMode"));
    const QStringList expected = { QStringLiteral("editLevel"), QStringLiteral("checkUseChances"),
        QStringLiteral("btnGenerate"), QStringLiteral("btnReload"), QStringLiteral("editSpecialStart"),
        QStringLiteral("editSpecialEnd"), QStringLiteral("editSpecialNonlinearity"),
        QStringLiteral("editReliabilityStart"), QStringLiteral("editReliabilityEnd"),
        QStringLiteral("editReliabilityNonlinearity"), QStringLiteral("btnAbout"), QStringLiteral("comboMode") };
    QStringList order;
    // Twelve Tab presses from comboMode should visit each field once and wrap back to comboMode.
    for (int i = 0; i < expected.size(); ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        order << QApplication::focusWidget()->objectName();
    }
    QCOMPARE(order, expected);

    // Charts and spins show and step; they never take the focus.
    for (const char* pszId : { "chartLevels", "chartSpecial", "chartReliability", "spinLevel", "spinSpecialStart" }) {
        // Neither the widget nor its accessible state may accept focus.
        QCOMPARE(Find(pszId)->focusPolicy(), Qt::NoFocus);
        QVERIFY(!Accessible(Find(pszId))->state().focusable);
    }
    // Clicking a chart switches its view but leaves the focus where it was.
    QTest::mouseClick(Find("chartSpecial"), Qt::LeftButton, Qt::NoModifier, QPoint(20, 20));
    QCOMPARE(QApplication::focusWidget(), Find("comboMode"));
}

void TestAccessibility::AboutBoxNamesEverything()
{
    OpenDialog();
    // Opened as a reader opens it, through the button's action; looked at while it runs.
    QStringList faults { QStringLiteral("never opened") };
    int nLinks = 0;
    QTimer timer;
    timer.setInterval(20);
    // Polls every 20 ms for the About box as the active modal widget. The checks run from this
    // timer while the box's modal loop is running.
    connect(&timer, &QTimer::timeout, this, [&] {
        auto* pAbout = qobject_cast<CAboutDlg*>(QApplication::activeModalWidget());
        if (!pAbout)
            return;
        timer.stop();
        faults = NamingFaults(*pAbout);
        for (QWidget* pWidget : Controls(*pAbout))
            nLinks += Accessible(pWidget)->role() == QAccessible::Link;
        // Rejecting the box ends its modal loop, which lets the press action return.
        pAbout->reject();
    });
    timer.start();
    Act(Accessible(Find("btnAbout")), QAccessibleActionInterface::pressAction());
    // The timer stops only once the box has been found and checked.
    QTRY_VERIFY(!timer.isActive());
    QCOMPARE(faults, QStringList());
    // Four links: author, co-author, website and manual.
    QCOMPARE(nLinks, 4);
}

int main(int argc, char** argv)
{
    // The test runs under the program's own application class rather than QTEST_MAIN's default,
    // then passes the arguments to qExec.
    CContactGenApp app(argc, argv);
    TestAccessibility test;
    return QTest::qExec(&test, argc, argv);
}

#include "AccessibilityTest.moc"
