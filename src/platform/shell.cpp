// shell: opening web addresses in the desktop's browser. See shell.h.
#include "platform/shell.h"

#include "platform/runtime.h"
#include "platform/testseam.h"

#include <QDesktopServices>
#include <QString>
#include <QUrl>

namespace {

QString Trimmed(const char *address)
{
    return QString::fromUtf8(address ? address : "").trimmed();
}

// Blanks inside an address are tolerated, as in the web panes; other control characters are
// not (a line end or a tab in a downloaded value is a cut or a joined value, not an address).
QUrl Web_url(const QString &address)
{
    for (QChar c : address)
        if (c.unicode() < 0x20 || c.unicode() == 0x7F)
            return QUrl();
    QUrl url(QString(address).replace(' ', "%20"), QUrl::TolerantMode);
    QString scheme = url.scheme().toLower();
    if (!url.isValid() || (scheme != "http" && scheme != "https") || url.host().isEmpty())
        return QUrl();
    return url;
}

bool Is_open_verb(const char *operation)
{
    return !operation || QString::fromUtf8(operation).compare("open", Qt::CaseInsensitive) == 0;
}

}  // namespace

int Shell_Is_web_address(const char *address)
{
    return Web_url(Trimmed(address)).isValid() ? 1 : 0;
}

int ShellExecuteA(void *window, const char *operation, const char *file, const char *parameters,
                  const char *directory, int showCommand)
{
    QString address = Trimmed(file);
    QUrl url = Web_url(address);
    if (!Is_open_verb(operation) || !url.isValid())
        return SHELL_refused;
    if (Testseam_Logging()) {
        Testseam_Log("open", address.toStdString());
        return SHELL_opened;
    }
    Runtime_Application();
    return QDesktopServices::openUrl(url) ? SHELL_opened : SHELL_failed;
}
