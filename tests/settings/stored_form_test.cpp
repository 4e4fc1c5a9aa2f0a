// The store over real Qt widgets: which property each kind keeps, and that a
// restore runs the widgets' own change signals.

#include "settings/qt/stored_form.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QSignalSpy>
#include <QTreeWidget>

#include "platform/posix/posix_platform.h"
#include "platform/temp_folder.h"

namespace cadenzor {
namespace {

class AppFolderPlatform : public PosixPlatform {
public:
    std::string folder;
    std::string ExecutableFolder() override { return folder; }
    // A copy placed in the test's own folder keeps its files there.
    bool PortableWithoutSettings() override { return true; }
};

// Creates one QApplication on the first call, shared by every test. argc and argv are static
// because QApplication needs them to stay valid for as long as it lives.
QApplication& App() {
    static int argc = 1;
    static char name[] = "stored_form_tests";
    static char* argv[] = {name, nullptr};
    static QApplication app(argc, argv);
    return app;
}

template <typename W>
W* Named(QWidget* parent, const char* name) {
    // The parent owns the widget and deletes it. The object name becomes the part of the key after
    // the form name, as in "frmTest.chkDel.Value".
    auto* w = new W(parent);
    w->setObjectName(QString::fromLatin1(name));
    return w;
}

// A small form with one control of every kind the system's forms use.
class TestForm : public QWidget, public StoredForm {
public:
    TestForm() {
        setObjectName(QStringLiteral("frmTest"));
        label = Named<QLabel>(this, "lblDesc");
        // The label has an index too, yet the expected file below holds no lblDesc key, so labels
        // are not saved.
        SetControlIndex(label, 2);
        check = Named<QCheckBox>(this, "chkDel");
        arrayCheck = Named<QCheckBox>(this, "chkArr");
        // The index goes into the key as "chkArr(3)".
        SetControlIndex(arrayCheck, 3);
        radioA = Named<QRadioButton>(this, "optA");
        radioB = Named<QRadioButton>(this, "optB");
        text = Named<QLineEdit>(this, "txtPath");
        password = Named<QLineEdit>(this, "txtPassword");
        // The expected file holds "txtPassword.Value=" with nothing after it, so password text is
        // not saved.
        password->setEchoMode(QLineEdit::Password);
        editable = Named<QComboBox>(this, "cmblame");
        editable->setEditable(true);
        dropList = Named<QComboBox>(this, "cmbEnc");
        dropList->addItems({QStringLiteral("FAAC"), QStringLiteral("LAME")});
        list = Named<QTreeWidget>(this, "lvMp3");
        list->setColumnCount(2);
        setGeometry(100, 80, 400, 300);
    }
    QString FormName() const override { return QStringLiteral("frmTest"); }
    QWidget* FormWidget() override { return this; }
    QList<QObject*> StoredControls() const override {
        return {label, check, arrayCheck, radioA, radioB, text, password, editable, dropList, list};
    }

    QLabel* label;
    QCheckBox* check;
    QCheckBox* arrayCheck;
    QRadioButton* radioA;
    QRadioButton* radioB;
    QLineEdit* text;
    QLineEdit* password;
    QComboBox* editable;
    QComboBox* dropList;
    QTreeWidget* list;
};

class StoredFormTest : public ::testing::Test {
protected:
    void SetUp() override {
        App();
        platform.folder = app.Windows();
        // Registers the fixture's platform as the current one; TearDown clears it, so no later
        // test reaches this fixture's platform after it is destroyed.
        SetCurrentPlatform(&platform);
    }
    void TearDown() override { SetCurrentPlatform(nullptr); }
    std::string Ini() const { return app.Read("Cadenzor.ini"); }

    testing::TempFolder app;
    AppFolderPlatform platform;
};

TEST_F(StoredFormTest, SavesEachKindsValueInTwipsAndWords) {
    TestForm form;
    form.check->setChecked(true);
    form.arrayCheck->setCheckState(Qt::PartiallyChecked);
    form.radioB->setChecked(true);
    form.text->setText(QStringLiteral("Z:\\home\\u\\"));
    form.password->setText(QStringLiteral("secret"));
    form.editable->setEditText(QStringLiteral("-V 2"));
    form.dropList->setCurrentIndex(1);
    // Sizes are stored in twips, 15 per pixel: 321 px gives 4815 and 40 px gives 600. Column
    // numbers start at 1, so column 0 is Item(1).
    form.list->setColumnWidth(0, 321);
    form.list->setColumnWidth(1, 40);
    SaveFormState(form);
    // The outer rectangle, the frame the platform gives the window included.
    const QRect outer = form.frameGeometry();
    const std::string expected =
        "[Form Data]\r\nfrmTest.Left=" + std::to_string(outer.x() * 15) +
        "\r\nfrmTest.Top=" + std::to_string(outer.y() * 15) +
        "\r\nfrmTest.Height=" + std::to_string(outer.height() * 15) +
        "\r\nfrmTest.Width=" + std::to_string(outer.width() * 15) +
        "\r\n"
        "frmTest.Tag=\r\nfrmTest.WindowState=\r\n"
        "[Control Data]\r\nfrmTest.lvMp3.ColumnHeader.Item(1).Width=4815\r\n"
        "frmTest.lvMp3.ColumnHeader.Item(2).Width=600\r\n"
        "frmTest.chkDel.Value=1\r\nfrmTest.chkArr(3).Value=2\r\nfrmTest.optA.Value=False\r\n"
        "frmTest.optB.Value=True\r\nfrmTest.txtPath.Value=Z:\\home\\u\\\r\nfrmTest.txtPassword.Value=\r\n"
        "frmTest.cmblame.Value=-V 2\r\nfrmTest.cmbEnc.Value=LAME\r\n";
    EXPECT_EQ(Ini(), expected);
}

TEST_F(StoredFormTest, RestoreRunsTheWidgetsChangeSignals) {
    {
        TestForm saved;
        saved.check->setChecked(true);
        saved.radioA->setChecked(true);
        saved.text->setText(QStringLiteral("out"));
        saved.editable->setEditText(QStringLiteral("--preset standard"));
        saved.dropList->setCurrentIndex(1);
        saved.list->setColumnWidth(0, 200);
        SaveFormState(saved);
    }
    TestForm form;
    QSignalSpy toggled(form.check, &QCheckBox::toggled);
    QSignalSpy radio(form.radioA, &QRadioButton::toggled);
    QSignalSpy textChanged(form.text, &QLineEdit::textChanged);
    QSignalSpy selected(form.dropList, &QComboBox::currentIndexChanged);
    // Each restored value must raise its widget's own change signal exactly once, as a user edit
    // would.
    RestoreFormState(form);
    EXPECT_EQ(toggled.count(), 1);
    EXPECT_EQ(radio.count(), 1);
    EXPECT_EQ(textChanged.count(), 1);
    EXPECT_EQ(selected.count(), 1);
    EXPECT_TRUE(form.check->isChecked());
    EXPECT_TRUE(form.radioA->isChecked());
    EXPECT_EQ(form.text->text(), QStringLiteral("out"));
    EXPECT_EQ(form.editable->currentText(), QStringLiteral("--preset standard"));
    EXPECT_EQ(form.dropList->currentText(), QStringLiteral("LAME"));
    EXPECT_EQ(form.list->columnWidth(0), 200);
}

TEST_F(StoredFormTest, AMissingOptionValueUnticksEvenTheCheckedButtonOfAGroup) {
    TestForm form;
    form.radioA->setChecked(true);
    // With no file, option buttons are set False. Qt refuses setChecked(false) on the checked
    // button of an auto-exclusive group, yet both buttons end up unchecked here.
    RestoreFormState(form);  // no settings file
    EXPECT_FALSE(form.radioA->isChecked());
    EXPECT_FALSE(form.radioB->isChecked());
    form.radioB->setChecked(true);  // the group still works afterwards
    form.radioA->setChecked(true);
    // Exclusivity still works after that restore: checking optA unchecks optB.
    EXPECT_FALSE(form.radioB->isChecked());
}

TEST_F(StoredFormTest, ADropDownListKeepsItsSelectionForAnUnknownText) {
    app.Write("Cadenzor.ini",
              "[Control Data]\r\nfrmTest.cmbEnc.Value=Gone\r\nfrmTest.cmblame.Value=Gone\r\n");
    TestForm form;
    form.dropList->setCurrentIndex(0);
    RestoreFormState(form);
    // An item list without the stored text keeps its current item, while an editable combo box
    // simply takes the text.
    EXPECT_EQ(form.dropList->currentText(), QStringLiteral("FAAC"));
    EXPECT_EQ(form.editable->currentText(), QStringLiteral("Gone"));
}

TEST_F(StoredFormTest, CheckBoxValuesOutsideTheirRangeAreRefused) {
    app.Write("Cadenzor.ini", "[Control Data]\r\nfrmTest.chkDel.Value=3\r\nfrmTest.chkArr(3).Value=2\r\n");
    TestForm form;
    RestoreFormState(form);
    // chkDel accepts only 0 to 2, so 3 is ignored and the box stays unchecked, while 2 on chkArr
    // is valid.
    EXPECT_EQ(form.check->checkState(), Qt::Unchecked);
    EXPECT_EQ(form.arrayCheck->checkState(), Qt::PartiallyChecked);
}

TEST_F(StoredFormTest, PlacementComesBackInPixelsAndMaximisedLast) {
    app.Write(
        "Cadenzor.ini",
        "[Form "
        "Data]\r\nfrmTest.Left=3000\r\nfrmTest.Top=1500\r\nfrmTest.Height=6000\r\nfrmTest.Width=7500\r\n"
        "frmTest.Tag=hello\r\nfrmTest.WindowState=\r\n");
    TestForm form;
    RestoreFormState(form);
    // Twips divided by 15: Left 3000 and Top 1500 give (200, 100), and Width 7500 and Height 6000
    // give 500 × 400 for the outer frame.
    EXPECT_EQ(form.frameGeometry().topLeft(), QPoint(200, 100));
    EXPECT_EQ(form.frameGeometry().size(), QSize(500, 400));
    EXPECT_FALSE(form.windowState() & Qt::WindowMaximized);
    // The stored Tag comes back as the form's "formTag" property.
    EXPECT_EQ(form.property("formTag").toString(), QStringLiteral("hello"));

    app.Write("Cadenzor.ini", "[Form Data]\r\nfrmTest.WindowState=2\r\n");
    RestoreFormState(form);
    // WindowState 2 maximises the window.
    EXPECT_TRUE(form.windowState() & Qt::WindowMaximized);
}

}  // namespace
}  // namespace cadenzor
