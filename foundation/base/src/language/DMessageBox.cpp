#include <kernix/DResourceLanguage.h>

#include "library/KernixStrings.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDialogButtonBox>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QWizard>

// The suite's message box: a QMessageBox whose buttons carry the foundation's
// captions in the interface language (with their accelerators) and report the
// classic button numbers.

namespace {

struct ButtonDef
{
    int result;
    unsigned caption;
    QMessageBox::ButtonRole role;
};

const char kResultProperty[] = "kernixResult";

std::vector<ButtonDef> buttonsOf(unsigned type)
{
    using R = QMessageBox::ButtonRole;
    const ButtonDef ok {DID::OK, KernixString::CaptionOk, R::AcceptRole};
    const ButtonDef cancel {DID::CANCEL, KernixString::CaptionCancel, R::RejectRole};
    const ButtonDef abort {DID::ABORT, KernixString::CaptionAbort, R::RejectRole};
    const ButtonDef retry {DID::RETRY, KernixString::CaptionRetry, R::AcceptRole};
    const ButtonDef ignore {DID::IGNORE, KernixString::CaptionIgnore, R::AcceptRole};
    const ButtonDef yes {DID::YES, KernixString::CaptionYes, R::YesRole};
    const ButtonDef no {DID::NO, KernixString::CaptionNo, R::NoRole};
    const ButtonDef tryAgain {DID::TRYAGAIN, KernixString::CaptionTryAgain, R::AcceptRole};
    const ButtonDef cont {DID::CONTINUE, KernixString::CaptionContinue, R::AcceptRole};
    switch (type) {
    case DMB::OKCANCEL:
        return {ok, cancel};
    case DMB::ABORTRETRYIGNORE:
        return {abort, retry, ignore};
    case DMB::YESNOCANCEL:
        return {yes, no, cancel};
    case DMB::YESNO:
        return {yes, no};
    case DMB::RETRYCANCEL:
        return {retry, cancel};
    case DMB::CANCELTRYCONTINUE:
        return {cancel, tryAgain, cont};
    default:
        return {ok};
    }
}

// The caption in the interface language; the English text when the string is
// missing altogether.
QString caption(unsigned id)
{
    const QString text = KernixResourceLanguage().LoadStringA(id);
    if (!text.isEmpty())
        return text;
    switch (id) {
    case KernixString::CaptionAbort:
        return QStringLiteral("&Abort");
    case KernixString::CaptionCancel:
        return QStringLiteral("Cancel");
    case KernixString::CaptionContinue:
        return QStringLiteral("&Continue");
    case KernixString::CaptionIgnore:
        return QStringLiteral("&Ignore");
    case KernixString::CaptionNo:
        return QStringLiteral("&No");
    case KernixString::CaptionOk:
        return QStringLiteral("OK");
    case KernixString::CaptionRetry:
        return QStringLiteral("&Retry");
    case KernixString::CaptionTryAgain:
        return QStringLiteral("&Try Again");
    case KernixString::CaptionYes:
        return QStringLiteral("&Yes");
    default:
        return {};
    }
}

QWidget* safeOwner()
{
    if (QWidget* modal = QApplication::activeModalWidget())
        return modal;
    if (QWidget* active = QApplication::activeWindow())
        return active;
    return nullptr;
}

} // namespace

QMessageBox* DResourceLanguage::CreateMessageBox(
    QWidget* owner, const QString& text, unsigned style)
{
    unsigned icon = style & DMB::ICONMASK;
    const unsigned type = style & DMB::TYPEMASK;
    if (icon == 0) {
        if (type == DMB::OK || type == DMB::OKCANCEL)
            icon = DMB::ICONWARNING;
        else if (type == DMB::YESNO || type == DMB::YESNOCANCEL)
            icon = DMB::ICONQUESTION;
    }
    auto* box = new QMessageBox(owner);
    box->setWindowTitle(QCoreApplication::applicationName());
    box->setText(text);
    switch (icon) {
    case DMB::ICONERROR:
        box->setIcon(QMessageBox::Critical);
        break;
    case DMB::ICONQUESTION:
        box->setIcon(QMessageBox::Question);
        break;
    case DMB::ICONWARNING:
        box->setIcon(QMessageBox::Warning);
        break;
    case DMB::ICONINFORMATION:
        box->setIcon(QMessageBox::Information);
        break;
    default:
        box->setIcon(QMessageBox::NoIcon);
        break;
    }
    const std::vector<ButtonDef> defs = buttonsOf(type);
    const size_t defaultIndex = (style & DMB::DEFMASK) >> 8;
    QPushButton* escape = nullptr;
    for (size_t i = 0; i < defs.size(); ++i) {
        QPushButton* button = box->addButton(caption(defs[i].caption), defs[i].role);
        button->setProperty(kResultProperty, defs[i].result);
        if (i == defaultIndex)
            box->setDefaultButton(button);
        if (defs[i].result == DID::CANCEL || (defs.size() == 1))
            escape = button;
    }
    if (escape)
        box->setEscapeButton(escape);
    if (style & DMB::SYSTEMMODAL)
        box->setWindowModality(Qt::ApplicationModal);
    return box;
}

int DResourceLanguage::MessageBoxResult(QMessageBox* box)
{
    if (!box || !box->clickedButton())
        return DID::CANCEL;
    bool ok = false;
    const int result = box->clickedButton()->property(kResultProperty).toInt(&ok);
    return ok ? result : DID::CANCEL;
}

int DResourceLanguage::MessageBoxA(const QString& text, unsigned style, unsigned)
{
    if (!qobject_cast<QApplication*>(QCoreApplication::instance()))
        return DID::CANCEL;
    QPointer<QMessageBox> box = CreateMessageBox(safeOwner(), text, style);
    QApplication::beep();
    box->exec();
    const int result = MessageBoxResult(box);
    delete box;
    return result;
}

void DResourceLanguage::InitPropertySheet(QWizard* sheet)
{
    SetPropertySheetText(sheet);
}

void DResourceLanguage::SetPropertySheetText(QWizard* sheet)
{
    if (!sheet)
        return;
    DResourceLanguage& kernix = KernixResourceLanguage();
    sheet->setButtonText(QWizard::BackButton, kernix.LoadStringA(KernixString::SheetBack));
    sheet->setButtonText(QWizard::NextButton, kernix.LoadStringA(KernixString::SheetNext));
    sheet->setButtonText(QWizard::FinishButton, kernix.LoadStringA(KernixString::SheetFinish));
    sheet->setButtonText(QWizard::CancelButton, kernix.LoadStringA(KernixString::SheetCancel));
}

void DResourceLanguage::SetPropertySheetText(QDialogButtonBox* buttons)
{
    if (!buttons)
        return;
    DResourceLanguage& kernix = KernixResourceLanguage();
    if (QPushButton* cancel = buttons->button(QDialogButtonBox::Cancel))
        cancel->setText(kernix.LoadStringA(KernixString::SheetCancel));
    if (QPushButton* apply = buttons->button(QDialogButtonBox::Apply))
        apply->setText(kernix.LoadStringA(KernixString::SheetApply));
}
