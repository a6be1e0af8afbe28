/*
 * Answers the display text of a file's size, type and date columns from its QFileInfo and the
 * default QLocale, and leaves other roles and columns to the base proxy.
 */
#include "file_columns.h"

#include <QFileSystemModel>
#include <QLocale>
#include <QMimeDatabase>

namespace platform {
namespace {

enum Column { size = 1, type = 2, date = 3 };

}  // namespace

QVariant FileColumns::data(const QModelIndex& index, int role) const {
    const auto* files = qobject_cast<const QFileSystemModel*>(sourceModel());
    if (role != Qt::DisplayRole || !files || index.column() < size || index.column() > date)
        return QIdentityProxyModel::data(index, role);
    // The view's index belongs to this proxy; the file model can read it only once it is mapped.
    const QFileInfo info = files->fileInfo(mapToSource(index));
    const QLocale locale;
    switch (index.column()) {
        case size:
            return info.isDir() ? QString() : locale.formattedDataSize(info.size(), 2, QLocale::DataSizeTraditionalFormat);
        case type: return QMimeDatabase().mimeTypeForFile(info).comment();
        default: return locale.toString(info.lastModified(), QLocale::ShortFormat);
    }
}

}  // namespace platform
