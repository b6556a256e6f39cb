#include "TestMain.h"

#include "core/AppInfo.h"
#include "gui/errors/MessageBoxPrompt.h"

#include <QAbstractButton>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>

class tst_MessageBoxPrompt : public QObject {
    Q_OBJECT
private slots:
    void answers_data();
    void answers();
};

void tst_MessageBoxPrompt::answers_data()
{
    QTest::addColumn<int>("buttons");
    QTest::addColumn<int>("icon");
    QTest::addColumn<int>("defaultButton");
    QTest::addColumn<QStringList>("expectedButtons");
    QTest::addColumn<int>("expectedIcon");
    QTest::addColumn<QString>("expectedDefault");
    QTest::addColumn<QString>("clicked");  // "" presses Esc
    QTest::addColumn<int>("answer");

    QTest::newRow("ok") << int(Prompt::OkOnly) << int(Prompt::Exclamation) << int(Prompt::DefaultButton1)
                        << QStringList{"OK"} << int(QMessageBox::Warning) << "OK" << "OK" << int(Prompt::Ok);
    QTest::newRow("ok by esc") << int(Prompt::OkOnly) << int(Prompt::NoIcon) << int(Prompt::DefaultButton1)
                               << QStringList{"OK"} << int(QMessageBox::NoIcon) << "OK" << "" << int(Prompt::Ok);
    QTest::newRow("yes no, no by default") << int(Prompt::YesNo) << int(Prompt::Question) << int(Prompt::DefaultButton2)
                                           << QStringList{"&Yes", "&No"} << int(QMessageBox::Question) << "&No"
                                           << "&Yes" << int(Prompt::Yes);
    QTest::newRow("yes no by esc") << int(Prompt::YesNo) << int(Prompt::Question) << int(Prompt::DefaultButton1)
                                   << QStringList{"&Yes", "&No"} << int(QMessageBox::Question) << "&Yes" << ""
                                   << int(Prompt::No);
    QTest::newRow("yes no cancel") << int(Prompt::YesNoCancel) << int(Prompt::Information) << int(Prompt::DefaultButton3)
                                   << QStringList{"&Yes", "&No", "Cancel"} << int(QMessageBox::Information) << "Cancel"
                                   << "&No" << int(Prompt::No);
    QTest::newRow("ok cancel") << int(Prompt::OkCancel) << int(Prompt::Critical) << int(Prompt::DefaultButton1)
                               << QStringList{"OK", "Cancel"} << int(QMessageBox::Critical) << "OK" << "Cancel"
                               << int(Prompt::Cancel);
    QTest::newRow("abort retry ignore, esc ignores")
        << int(Prompt::AbortRetryIgnore) << int(Prompt::Critical) << int(Prompt::DefaultButton1)
        << QStringList{"Abort", "Retry", "Ignore"} << int(QMessageBox::Critical) << "Abort" << "" << int(Prompt::Ignore);
    QTest::newRow("retry cancel") << int(Prompt::RetryCancel) << int(Prompt::Exclamation) << int(Prompt::DefaultButton1)
                                  << QStringList{"Retry", "Cancel"} << int(QMessageBox::Warning) << "Retry" << "Retry"
                                  << int(Prompt::Retry);
}

void tst_MessageBoxPrompt::answers()
{
    QFETCH(int, buttons);
    QFETCH(int, icon);
    QFETCH(int, defaultButton);
    QFETCH(QStringList, expectedButtons);
    QFETCH(int, expectedIcon);
    QFETCH(QString, expectedDefault);
    QFETCH(QString, clicked);
    QFETCH(int, answer);

    MessageBoxPrompt prompt;
    QString text, caption, defaultText;
    QStringList shownButtons;
    int shownIcon = -1;
    QTimer::singleShot(0, [&] {
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        if (!box)
            return;
        text = box->text();
        caption = box->windowTitle();
        shownIcon = box->icon();
        if (box->defaultButton())
            defaultText = box->defaultButton()->text();
        QAbstractButton *target = nullptr;
        for (QAbstractButton *button : box->buttons()) {
            shownButtons << button->text();
            if (button->text() == clicked)
                target = button;
        }
        if (target)
            target->click();
        else
            QTest::keyClick(box, Qt::Key_Escape);
    });
    const int result = prompt.MsgBox("First line\r\nsecond line", Prompt::Buttons(buttons), Prompt::Icon(icon),
                                     buttons == Prompt::OkOnly ? QString() : QStringLiteral("Caption"),
                                     Prompt::DefaultButton(defaultButton));

    QCOMPARE(result, answer);
    QCOMPARE(text, QStringLiteral("First line\nsecond line"));
    QCOMPARE(caption, buttons == Prompt::OkOnly ? AppInfo::Title() : QStringLiteral("Caption"));
    QCOMPARE(shownIcon, expectedIcon);
    shownButtons.sort();
    expectedButtons.sort();
    QCOMPARE(shownButtons, expectedButtons);
    QCOMPARE(defaultText, expectedDefault);
}

KX_TEST_MAIN(tst_MessageBoxPrompt)
#include "tst_MessageBoxPrompt.moc"
