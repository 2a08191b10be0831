/*
 * Declares two input widgets that trade whole structs with their owner: setProfile() and
 * setPhotos() fill the boxes, profile() and photos() read them back. Neither declares a signal, so
 * the owner asks for the values when it needs them.
 */
#pragma once
// The company member's details and the three company photos, as the
// registration window and the personal center both show them.
#include "online/platform.h"

#include <QWidget>

class QComboBox;
class QLineEdit;
class QPlainTextEdit;

namespace shopdesk {

class PhotoBox;

class ProfileForm : public QWidget {
    Q_OBJECT
public:
    explicit ProfileForm(QWidget *parent = nullptr);
    PlatformProfile profile() const;
    void setProfile(const PlatformProfile &profile);
    // An empty profile blanks the texts but puts the sex box back to its first entry.
    void clear() { setProfile({}); }
    QLineEdit *firstBox() const { return name_; }

private:
    QLineEdit *name_ = nullptr;
    QComboBox *sex_ = nullptr;
    QLineEdit *fontsize_ = nullptr, *companyName_ = nullptr, *address_ = nullptr, *capital_ = nullptr,
              *main_ = nullptr, *mobile_ = nullptr, *telephone_ = nullptr, *qq_ = nullptr, *ali_ = nullptr,
              *email_ = nullptr, *home_ = nullptr;
    QPlainTextEdit *introduction_ = nullptr;
};

class CompanyPhotosForm : public QWidget {
    Q_OBJECT
public:
    explicit CompanyPhotosForm(QWidget *parent = nullptr);
    CompanyPhotos photos() const;
    void setPhotos(const CompanyPhotos &photos);
    // True once each of the three photos has content; setPhotos() does not require it.
    bool complete() const;

private:
    PhotoBox *facade_ = nullptr;
    PhotoBox *license_ = nullptr;
    PhotoBox *identityCard_ = nullptr;
};

} // namespace shopdesk
