#pragma once
// The maker's telephony library QorPhone (computer telephony: device, dial, hang up, set-up)
// and its SMS library QorSMS (set-up, send), with the calls and results the program relies on.
//
// No telephony or SMS service exists on a Linux desktop: the libraries answer that no device is
// available, their set-ups report that there is nothing to set up, and a message is never sent.
// A service that comes later (or a test) installs its own implementation of each class.

#include <QString>

namespace telephonie {

class QorPhone
{
public:
    virtual ~QorPhone() = default;
    // Non-zero when telephony can be used.
    virtual int CTIAvailabled() { return 0; }
    // Writes the chosen device's name, followed by a null character, at the start of the buffer
    // (whose size it keeps); the buffer is left as it was when no device is chosen.
    virtual void SelectedCTI(QString& tampon) { (void)tampon; }
    virtual int StartCTI() { return 0; }
    virtual int Dial(const QString& numero)
    {
        (void)numero;
        return 0;
    }
    virtual int HangUp() { return 0; }
    // Shows the library's own set-up; false when there is no telephony service to set up.
    virtual bool SetupCTI(const QString& aide)
    {
        (void)aide;
        return false;
    }
    virtual void StopCTI() { }
};

class QorSMS
{
public:
    virtual ~QorSMS() = default;
    virtual void SetHelpFile(const QString& fichier, const QString& texte, int contexte)
    {
        (void)fichier;
        (void)texte;
        (void)contexte;
    }
    // Shows the library's own set-up; false when there is no SMS service to set up.
    virtual bool SetupSMS() { return false; }
    // True when the message went out.
    virtual bool SendSMS(const QString& message, const QString& numero)
    {
        (void)message;
        (void)numero;
        return false;
    }
};

// The process's libraries; nullptr goes back to the ones without a service. The caller keeps
// ownership.
QorPhone& qorPhone();
void installeQorPhone(QorPhone* bibliotheque);
QorSMS& qorSMS();
void installeQorSMS(QorSMS* bibliotheque);

} // namespace telephonie
