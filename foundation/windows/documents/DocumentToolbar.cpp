/*
 * Gives the entry window's toolbar buttons their pictures and decides which buttons are on in each
 * toolbar state. showToolbarGlyph matches a button by object name against kGlyphs, builds an icon
 * from the desktop theme or the style with a greyed disabled form, and switches the button to icon
 * only; a button with no entry keeps its text look. toolbarButtonEnabled turns a button's
 * ToolbarRole and the window's ToolbarState into on or off.
 */
#include "foundation/windows/documents/DocumentToolbar.h"

#include <QApplication>
#include <QIcon>
#include <QImage>
#include <QPixmap>
#include <QStyle>
#include <QToolButton>

namespace {
// One entry per toolbar button object name: the theme icon is tried first and the style picture is
// used where the theme has none.
struct Glyph {
    const char *button;
    const char *themeIcon;
    QStyle::StandardPixmap fallback;
};
// the desktop's icon theme first, the style's own pictures where the theme has none
const Glyph kGlyphs[] = {
    {"TBO6B", "application-exit", QStyle::SP_DialogCloseButton},
    {"TBO5B", "document-new", QStyle::SP_FileIcon},
    {"TBO18C", "document-edit", QStyle::SP_FileDialogDetailedView},
    {"SBO1BC", "document-save", QStyle::SP_DialogSaveButton},
    {"SBO2BC", "edit-undo", QStyle::SP_DialogCancelButton},
    {"SBO1BC9", "list-add", QStyle::SP_FileDialogNewFolder},
    {"SBO1BC10", "list-remove", QStyle::SP_DialogDiscardButton},
    {"TBO19C", "edit-delete", QStyle::SP_TrashIcon},
    {"TBO16C", "document-print", QStyle::SP_FileDialogListView},
    {"TBO7B", "edit-find", QStyle::SP_FileDialogContentsView},
    {"TBO17C", "emblem-default", QStyle::SP_DialogApplyButton},
    {"TBO88C", "edit-redo", QStyle::SP_BrowserReload},
    {"TBO1B", "go-first", QStyle::SP_MediaSkipBackward},
    {"TBO2B", "go-previous", QStyle::SP_ArrowLeft},
    {"TBO3B", "go-next", QStyle::SP_ArrowRight},
    {"TBO4B", "go-last", QStyle::SP_MediaSkipForward},
};
constexpr int kGlyphSize = 24;

// The glyph with a disabled form that reads as disabled: grey and faint, whatever the theme's own pictures are
// (some themes' pale glyphs look alike in both states).
QIcon glyphIcon(const Glyph &g)
{
    const QIcon drawn =
        QIcon::fromTheme(QString::fromLatin1(g.themeIcon), QApplication::style()->standardIcon(g.fallback));
    QIcon icon;
    // Pixmaps at 24 and 48 pixels, so the icon stays sharp on screens that scale by two.
    for (const int size : {kGlyphSize, kGlyphSize * 2}) {
        const QPixmap normal = drawn.pixmap(QSize(size, size));
        QImage faded = normal.toImage().convertToFormat(QImage::Format_ARGB32);
        for (int y = 0; y < faded.height(); ++y) {
            auto *line = reinterpret_cast<QRgb *>(faded.scanLine(y));
            for (int x = 0; x < faded.width(); ++x) {
                // The disabled form squeezes grey into 96 to 223 and cuts alpha to two fifths: an
                // opaque white pixel becomes 96 + 255/2 = 223 with alpha 255*2/5 = 102, and an
                // opaque black one becomes 96 with the same alpha.
                const int grey = 96 + qGray(line[x]) / 2;
                line[x] = qRgba(grey, grey, grey, qAlpha(line[x]) * 2 / 5);
            }
        }
        icon.addPixmap(normal, QIcon::Normal);
        icon.addPixmap(QPixmap::fromImage(faded), QIcon::Disabled);
    }
    return icon;
}
} // namespace

void showToolbarGlyph(QToolButton &button)
{
    // Only the first entry with the button's name is used.
    for (const Glyph &g : kGlyphs) {
        if (button.objectName() != QLatin1String(g.button)) continue;
        button.setIcon(glyphIcon(g));
        button.setIconSize(QSize(kGlyphSize, kGlyphSize));
        if (button.toolTip().isEmpty()) button.setToolTip(button.text());
        button.setToolButtonStyle(Qt::ToolButtonIconOnly);
        // Clears the 52-pixel minimum that buildToolbar gives text buttons.
        button.setMinimumWidth(0);
        return;
    }
}

bool toolbarButtonEnabled(ToolbarRole role, ToolbarState state)
{
    // Opened allows only roles with neither flag; Editing only editing roles; Browsing every
    // non-editing role; Settled every role that does not act on the shown document, editing roles
    // included.
    switch (state) {
    case ToolbarState::Opened:
        return !role.editing && !role.actsOnShown;
    case ToolbarState::Editing:
        return role.editing;
    case ToolbarState::Browsing:
        return !role.editing;
    case ToolbarState::Settled:
        return !role.actsOnShown;
    }
    // Reached only for a value outside the four states.
    return false;
}
