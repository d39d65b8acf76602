#pragma once
// The modem fax control through which the fax manager sends: its properties and its commands.
// A command is given by setting `action`; the control sets it back to 0 when the command is
// done, and `FaxError` then holds its error code (0 when none, else 32000 to 32031). The sender
// polls `action`, letting events run between two reads.
//
// The control of this system is PiloteEfax: the program `efax` (Debian package efax, optional)
// drives a class 1 or class 2 modem on a serial port. The tests install a scripted control of
// their own (installePiloteFax).

#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

namespace fax {

// The commands given through `action`.
inline constexpr int ActionAucune = 0;
inline constexpr int ActionInitialise = 1; // after opening the port, and before each send
inline constexpr int ActionEmet = 3; // the send itself
inline constexpr int ActionFerme = 4; // before closing the port
inline constexpr int ActionPrepare = 6; // the picture made ready for sending
inline constexpr int ActionEnTete = 8; // the page headers made ready

// Error codes of the control the system relies on.
inline constexpr int FaxSansReponse = 32001;
inline constexpr int FaxNumeroManquant = 32002;
inline constexpr int FaxFichierInvalide = 32003;
inline constexpr int FaxAnnule = 32004;
inline constexpr int FaxOccupe = 32009;
inline constexpr int FaxEmissionImpossible = 32012;
inline constexpr int FaxConnexionPort = 32017;
inline constexpr int FaxAccesPort = 32025;

class PiloteFax
{
public:
    virtual ~PiloteFax() = default;

    // Whether this workstation can send at all; when not, what to tell the user.
    virtual bool disponible() const { return true; }
    virtual QString raisonIndisponible() const { return {}; }

    // Opening may fail: PortOpen then still reads false.
    virtual bool PortOpen() const = 0;
    virtual void PortOpen(bool ouvert) = 0;
    virtual void CommPort(int port) = 0;
    // The command running, 0 when none; a failed read throws vb::Erreur.
    virtual int action() = 0;
    virtual void action(int commande) = 0;
    virtual void FaxSpeed(int vitesse) = 0;
    virtual void ToneDial(bool frequences) = 0;
    virtual void PhoneNumber(const QString& numero) = 0;
    virtual void PageHeaders(bool entetes) = 0;
    virtual void PicFileName(const QString& fichier) = 0; // Windows form
    virtual void FaxFileName(const QString& fichier) = 0; // Windows form
    virtual int FaxError() const = 0;
    virtual void FaxError(int code) = 0;
    // After a send that succeeded: the speed code reached (0 to 5; any other: unknown) and the
    // number of pages sent.
    virtual int CodeVitesse() const = 0;
    virtual int PagesEnvoyees() const = 0;
};

// The control of the current owner: the one installed, else a PiloteEfax made on first use.
PiloteFax& piloteFax();
// Installs a control (nullptr: back to PiloteEfax).
void installePiloteFax(std::unique_ptr<PiloteFax> pilote);

// The control over `efax`. The PCX picture is cut into its A4 pages, written as PBM files in a
// private temporary folder, and `efax` gets the device, the number (digits only) and the pages
// as separate arguments, with a time limit. Its exit status becomes the error code.
class PiloteEfax : public PiloteFax
{
public:
    PiloteEfax();
    ~PiloteEfax() override;

    bool disponible() const override;
    QString raisonIndisponible() const override;

    bool PortOpen() const override { return m_ouvert; }
    void PortOpen(bool ouvert) override;
    void CommPort(int port) override { m_port = port; }
    int action() override { return ActionAucune; }
    void action(int commande) override;
    void FaxSpeed(int) override { }
    void ToneDial(bool) override { }
    void PhoneNumber(const QString& numero) override { m_numero = numero; }
    void PageHeaders(bool entetes) override { m_entetes = entetes; }
    void PicFileName(const QString& fichier) override { m_image = fichier; }
    void FaxFileName(const QString&) override { }
    int FaxError() const override { return m_erreur; }
    void FaxError(int code) override { m_erreur = code; }
    int CodeVitesse() const override { return -1; } // efax does not say it
    int PagesEnvoyees() const override { return m_pagesEnvoyees; }

    // The serial device of the port: the workstation's setting "MODEM" of section QORFAX when it
    // names one, else "/dev/ttyS<port - 1>".
    QString peripherique() const;
    // The arguments `efax` is started with for the pages given.
    QStringList arguments(const QStringList& pages) const;
    // The error code of an exit status of `efax` (-1: it did not start or end normally; -2: it
    // ran past its time limit or was stopped).
    static int codeSortie(int statut);
    // Called while `efax` runs; true stops it (the send is cancelled).
    std::function<bool()> pendantEmission;
    // Seconds `efax` may run for one send.
    int limiteSecondes = 900;

private:
    void emet();

    bool m_ouvert = false;
    int m_port = 0;
    QString m_numero, m_image;
    bool m_entetes = false;
    int m_erreur = 0;
    int m_pagesEnvoyees = 0;
};

// The A4 pages of a fax picture written as PBM files into the folder: their full names; empty
// when the file is not a fax picture (the reason given) or cannot be read or written.
QStringList PagesPbm(const QString& imagePcx, const QString& dossier, QString* raison = nullptr);

} // namespace fax
