/*
 * Chooses the README that the About window links to by trying three paths in order.
 */
#include "AboutPage.h"

#include <QDir>
#include <QFileInfo>

namespace velmotra {

QString FirstExisting(const QStringList& candidates) {
    for (const QString& candidate : candidates)
        if (QFileInfo(candidate).isFile()) return candidate;
    // When none exists, the last candidate, the source tree's, is still returned so the link has a
    // path; an empty list gives an empty string.
    return candidates.isEmpty() ? QString() : candidates.back();
}

QString AboutPage(const QString& programFolder) {
    const QDir folder(programFolder);
    return FirstExisting({
        folder.filePath(QStringLiteral("README.md")),
        QDir::cleanPath(folder.filePath(QStringLiteral(VELMOTRA_DOC_FROM_PROGRAM "/README.md"))),
        QStringLiteral(VELMOTRA_SOURCE_README),
    });
}

} // namespace velmotra
