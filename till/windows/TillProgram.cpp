#include "till/windows/TillProgram.h"

#include "foundation/logic/accountsets/AccountSetState.h"
#include "foundation/logic/database/Tdata.h"
#include "foundation/windows/accountsets/AccountSetPicker.h"
#include "till/windows/TillWindow.h"

#include <QApplication>

TillProgram::TillProgram(Tdata &data, AccountSetRegistry &registry, QObject *parent)
    : QObject(parent), m_data(data),
      // the till may change the demo set's record and saves a set without a name or company
      m_chooser(std::make_unique<foundation::AccountSetPicker>(registry, data,
                                                               foundation::AccountSetEditDialog::Options{false, false}))
{
    // the server's session list tells the till from the office
    m_data.setApplicationName(QStringLiteral("tillfront"));
    connect(m_chooser.get(), &foundation::AccountSetPicker::accountSetOpened, this, &TillProgram::openScreen);
}

TillProgram::~TillProgram() = default;

void TillProgram::start()
{
    m_chooser->show();
}

void TillProgram::openScreen()
{
    // From here on the till screen decides when the program ends, not the last window closed.
    QApplication::setQuitOnLastWindowClosed(false);
    m_screen = std::make_unique<till::TillWindow>(m_data, openAccountSet().AccountSetFolder);
    connect(m_screen.get(), &till::TillWindow::tillEnded, this, &TillProgram::finished, Qt::QueuedConnection);
    if (fullScreen)
        m_screen->showFullScreen();
    else
        m_screen->show();
}
