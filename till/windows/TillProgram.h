#pragma once

#include <QObject>

#include <memory>

class AccountSetRegistry;
class Tdata;
namespace foundation {
class AccountSetPicker;
}
namespace till {
class TillWindow;
}

// The till from start to end: the account-set chooser with the till's editor options, then, once a set's
// database is open, the till screen. A set that cannot be opened leaves the chooser up and opens no screen.
class TillProgram : public QObject {
    Q_OBJECT
  public:
    TillProgram(Tdata &data, AccountSetRegistry &registry, QObject *parent = nullptr);
    ~TillProgram() override;

    void start();
    foundation::AccountSetPicker &chooser() const { return *m_chooser; }
    till::TillWindow *screen() const { return m_screen.get(); }
    bool fullScreen = true; // tests show the screen at its normal size

  signals:
    // The till screen closed: the program ends.
    void finished();

  private:
    void openScreen();

    Tdata &m_data;
    std::unique_ptr<foundation::AccountSetPicker> m_chooser;
    std::unique_ptr<till::TillWindow> m_screen;
};
