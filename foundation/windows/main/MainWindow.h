#pragma once

#include <QMainWindow>

class MainNavigation;
class QLabel;
class Tdata;
struct MainEntry;

namespace foundation {

// The back office's home screen for the logged-in operator (loginState()). Its controller shows it and ends
// the program when it reports programEnded().
// Form: Tfrm_main
class MainWindow : public QMainWindow {
    Q_OBJECT
  public:
    explicit MainWindow(Tdata &data, QWidget *parent = nullptr);
    ~MainWindow() override;

    // The fifth status panel: the open set's code and name.
    void setAccountSetStatus(const QString &text);
    // Runs the entry of a control as its click does.
    void runEntry(const QString &control);

    bool FirstShow = true;

  signals:
    // 暂时离开: the controller shows the login in relogin mode.
    void leaveRequested();
    // The program ends: exit confirmed, or the till or the backup program started.
    void programEnded();

  protected:
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

  private:
    // Runs at every show: the lock is lifted; the first show also resets the window flags and fills the status bar.
    void prepareOnShow();
    void openEntryWindow(const MainEntry &entry);
    void openSingleWindow(const MainEntry &entry);
    bool granted(const MainEntry &entry);
    void lockClicked();
    void leaveClicked();
    void refreshCounts(); // the master-data counts of the 资料 page
    void tillClicked();
    void startBackupProgram();
    void calculatorClicked();
    void textEditorClicked();
    void helpVideoClicked();
    void stockMenuClicked();
    void supportClicked();
    void makerPageClicked();

    Tdata &m_data;
    MainNavigation *m_navigation;
    QWidget *m_sideBar;
    QList<QLabel *> m_panels; // StatusBar1's five panels
    bool m_ending = false;
};

} // namespace foundation
