#pragma once

#include <QMainWindow>
#include <QPoint>

class MainNavigation;
class QLabel;
class Tdata;
struct MainEntry;

// The back office's home screen for the logged-in operator (loginState()). Its controller shows it and ends
// the program when it reports programEnded().
class Tfrm_main : public QMainWindow {
    Q_OBJECT
  public:
    explicit Tfrm_main(Tdata &data, QWidget *parent = nullptr);
    ~Tfrm_main() override;
    // The one main window while it exists (frm_main), or nullptr.
    static Tfrm_main *instance();

    // The fifth status panel: the open set's code and name.
    void setAccountSetStatus(const QString &text);
    // Runs the entry of a control as its click does.
    void runEntry(const QString &control);
    // Where windows that place themselves beside the side bar put their top left corner.
    QPoint childWindowOrigin() const;

    bool FirstShow = true;

    void N7Click() { runEntry(QStringLiteral("N7")); }       // company header, for other windows
    void N38Click() { runEntry(QStringLiteral("Label39")); } // locations, for other windows
    void N31Click();                                         // lock the system
    void SpeedButton69Click();                               // leave temporarily
    void Label67Click();                                     // recount the master data
    MainNavigation *navigation() const { return m_navigation; }

  signals:
    // 暂时离开: the controller shows the login in relogin mode.
    void leaveRequested();
    // The program ends: exit confirmed, or the till or the backup program started.
    void programEnded();

  protected:
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

  private:
    void FormShow();
    void openEntryWindow(const MainEntry &entry);
    void openSingleWindow(const MainEntry &entry);
    bool granted(const MainEntry &entry);
    void POS1Click();
    void startBackupProgram();
    void N26Click(); // calculator
    void N47Click(); // text editor
    void N50Click(); // help video
    void Label42Click();
    void SpeedButton76Click();
    void Label79Click();

    Tdata &m_data;
    MainNavigation *m_navigation;
    QWidget *m_sideBar;
    QList<QLabel *> m_panels; // StatusBar1's five panels
    bool m_ending = false;
};
