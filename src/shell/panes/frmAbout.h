#pragma once

#include "shell/kit/Pane.h"

class PaneTitleBar;
class QFrame;
class QLabel;

// The about pane: the application's title, version and build, the
// supplier's contact details with a clickable e-mail and web address, and
// the system information tool.
class frmAbout : public Pane {
    Q_OBJECT
public:
    explicit frmAbout(QWidget *parent = nullptr);
    // Makes the pane known to the routing.
    static void Register();

    int Display(const QStringList &values) override;
    void tbr_ButtonClick(QAction *button) override;
    QToolBar *PaneToolbar() const override;

    // Starts the system information tool named in the key store.
    void DisplaySystemInfo();
    void lblEMail_Click();
    void lblWWW_Click();
    void lblTitle_Change(int index);
    void picTitlebar_Resize();

    QLabel *lblTitle(int index) const;
    QLabel *lblAppTitle() const { return appTitle_; }
    QLabel *lblAppVersion() const { return appVersion_; }
    QLabel *lblAppBuild() const { return appBuild_; }
    QLabel *lblEMail() const { return email_; }
    QLabel *lblWWW() const { return www_; }
    QLabel *imgLogo() const { return logo_; }
    QFrame *shpShadow() const { return shadow_; }

protected:
    void resizeEvent(QResizeEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void OpenLink(QLabel *label, const QString &routine, const QString &url, const QString &failure);

    PaneTitleBar *titleBar_;
    QLabel *appTitle_;
    QLabel *appVersion_;
    QLabel *appBuild_;
    QLabel *email_;
    QLabel *www_;
    QLabel *logo_;
    QFrame *shadow_;
    QLabel *corner_;
};
