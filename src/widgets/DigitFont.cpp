/*
 * Finds and registers the digit font family once. It tries the program folder's file first, then
 * the system DSEG7 files, and falls back to the system's fixed-pitch face.
 */
#include "DigitFont.h"

#include <QFile>
#include <QFontDatabase>
#include <QStringList>

namespace velmotra {

namespace {

// The first entry whose files load wins; a family may come in several weights.
struct Candidate {
    QStringList Files;
};

// A function-local static exists before any use, and SetDigitFontFolder writes to it.
QString& ProgramFolder() {
    static QString folder = QStringLiteral(".");
    return folder;
}

QString LoadFamily() {
    const Candidate candidates[] = {
        {{ProgramFolder() + QStringLiteral("/INI/Crystal.ttf")}},
        {{QStringLiteral("/usr/share/fonts/truetype/dseg/DSEG7Classic-Regular.ttf"),
          QStringLiteral("/usr/share/fonts/truetype/dseg/DSEG7Classic-Bold.ttf")}},
    };
    for (const Candidate& candidate : candidates) {
        QString family;
        // Every existing file of a candidate is registered, so all its weights become available,
        // but only the first family name found is kept.
        for (const QString& file : candidate.Files) {
            if (!QFile::exists(file)) continue;
            const QStringList families =
                QFontDatabase::applicationFontFamilies(QFontDatabase::addApplicationFont(file));
            if (family.isEmpty() && !families.isEmpty()) family = families.front();
        }
        if (!family.isEmpty()) return family;
    }
    return QFontDatabase::systemFont(QFontDatabase::FixedFont).family();
}

} // namespace

QString DigitFontFamily() {
    // LoadFamily runs only on the first call, so a folder set afterwards is never looked at.
    static const QString family = LoadFamily();
    return family;
}

void SetDigitFontFolder(const QString& programDir) {
    ProgramFolder() = programDir;
}

QFont DigitFont(int pixelSize) {
    QFont font(DigitFontFamily());
    // A size below 1 becomes 1.
    font.setPixelSize(pixelSize > 0 ? pixelSize : 1);
    return font;
}

} // namespace velmotra
