#pragma once
#include <QIdentityProxyModel>

namespace platform {

// The size, type and date columns of Qt's file dialogs in the program's
// default locale: Qt's file model writes sizes and dates in the system's
// locale, whatever the default, and leaves a folder's type untranslated.
class FileColumns : public QIdentityProxyModel {
public:
    using QIdentityProxyModel::QIdentityProxyModel;
    QVariant data(const QModelIndex& index, int role) const override;
};

}  // namespace platform
