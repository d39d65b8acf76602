/*
 * Keeps the program's single fax state in step with QOR.ini, the fax database and the data folder,
 * and connects the module to the rest of the program. installeFax registers one services object
 * and a few hooks, through which the commands and the print engine reach the functions here.
 * InitFax reads the settings, opens the database and settles FaxDisponible, which it copies to the
 * print outputs. MiseEnVeilleFax and ReveilleFax then close and reopen the database without
 * reading the settings again. They all work on the EtatFax held by the current process object.
 */
#include "fax/fax.h"

#include "company/poste.h"
#include "core/etat.h"
#include "core/ini.h"
#include "core/modbase.h"
#include "core/msgboite.h"
#include "core/processus.h"
#include "fax/capture.h"
#include "fax/envoi.h"
#include "platform/vb/erreur.h"
#include "platform/vb/nombres.h"
#include "platform/win/chemins.h"
#include "platform/win/machine.h"
#include "print/defauts.h"
#include "print/fax.h"
#include "session/commandes.h"
#include "session/mailing.h"
#include "session/sortieedition.h"

#include <QDir>
#include <QFileInfo>

namespace fax {

namespace {
    QString fichierParam()
    {
        return win::GetSystemDirectory().trimmed() + QLatin1Char('\\') + FichierParamFax;
    }

    // The fax module's side of the commands and of the print engine's fax batches.
    class ServicesFax : public session::ServicesCommandes, public print::ServicesLotFax
    {
    public:
        // The fax:: qualifier is needed: without it a name shared with the member would find the
        // member first, and the call would recurse without end.
        void MiseEnVeilleFax() override { fax::MiseEnVeilleFax(); }
        void ReveilFax() override { fax::ReveilleFax(); }
        bool PrepareImprimanteFax() override { return fax::PrepareImprimanteFax(); }
        void FinFax() override { fax::FinFax(); }
        bool ConfirmeArretMailing() override { return fax::ConfirmeArretMailing(); }
    };

    // The data folder's "FIC\" exists, or is made, and can be written.
    bool dossierFaxEcrivable()
    {
        // mkpath also succeeds when the folder is already there, so only the second test tells
        // whether pictures can be written.
        const QString dossier = win::cheminLinux(core::programme().RepDonnees + print::DossierFax);
        return QDir().mkpath(dossier) && QFileInfo(dossier).isWritable();
    }

    void ouvreBase(EtatFax& e)
    {
        try {
            e.BaseFax = print::OuvreBaseFax();
        } catch (const vb::Erreur& erreur) {
            // When the opening throws, the assignment has not taken place; the empty Database
            // replaces whatever handle the state still held.
            e.BaseFax = dao::Database();
            core::MsgBoite(QStringLiteral("!#La base des télécopies %1 n'a pas pu être ouverte :@%2")
                               .arg(core::programme().RepDonnees + print::BaseFaxNom, erreur.description()),
                QStringLiteral("Télécopie"));
        }
    }
} // namespace

void FonctionFax::InitDonneeFax(const QString& donnees, const QString& ini)
{
    repDonnees = donnees;
    fichierIni = ini;
    ++appels;
}

EtatFax& etatFax()
{
    return core::processus().etat<EtatFax>();
}

CrochetsMailingFax& crochetsMailingFax()
{
    return core::processus().crochet<CrochetsMailingFax>();
}

QString LitParamFax(const QString& section, const QString& cle, const QString& defaut)
{
    QString valeur;
    const int n = core::LitProfil(section, cle, defaut, valeur, TailleParamFax, fichierParam());
    return valeur.left(n);
}

void EcritParamFax(const QString& section, const QString& cle, const QString& valeur)
{
    core::EcritProfil(section, cle, valeur, fichierParam());
}

void LitReglagesFax()
{
    EtatFax& e = etatFax();
    e.PortFax = LitParamFax(SectionFax, QStringLiteral("PORT"));
    e.EnteteFax = LitParamFax(SectionFax, QStringLiteral("ENTETE"));
    const double tentatives = vb::Val(LitParamFax(SectionFax, QStringLiteral("TENTATIVE")));
    // The range is checked before the cast, since converting a double that does not fit an int is
    // undefined. "3" gives 3, "2.7" gives 2, and "abc" or "40000" gives 0.
    e.TentativesFax = tentatives >= 1 && tentatives <= 32767 ? static_cast<int>(tentatives) : 0;
    e.PrefixeFax = LitParamFax(SectionFax, QStringLiteral("PREFIXE"));
    const QString mode = LitParamFax(SectionFax, QStringLiteral("FAXMODE")).trimmed();
    const double valeur = mode.isEmpty() ? print::FaxWindows : vb::Val(mode);
    // Only an empty FAXMODE takes the default: "1" gives 1, "3" or "-1" gives 0, and a text
    // without digits also gives 0 because Val reads it as 0.
    e.ModeFax = valeur > print::FaxWindows || valeur < 0 ? print::FaxAucun : static_cast<int>(valeur);
}

int TentativesEffectives()
{
    return std::max(1, etatFax().TentativesFax);
}

void InitFax()
{
    EtatFax& e = etatFax();
    LitReglagesFax();
    // Both are reset before the tests, so a second call that no longer meets the conditions leaves
    // nothing from the first.
    e.FaxDisponible = false;
    e.ObjetFax.reset();
    // Mode 2 asks the Windows fax service, which this system has not.
    ouvreBase(e);
    // The mode is tested first, so the folder is created only when the faxes are captured as
    // pictures.
    if (e.ModeFax == print::FaxImages && dossierFaxEcrivable()) {
        e.ObjetFax = std::make_unique<FonctionFax>();
        QString ini = core::programme().FichierIni;
        // The comparison ignores case: a name ending in ".ini" gets ".ini.TXT", and a name with
        // another ending passes unchanged.
        if (ini.endsWith(QLatin1String(".INI"), Qt::CaseInsensitive)) ini += QStringLiteral(".TXT");
        e.ObjetFax->InitDonneeFax(core::programme().RepDonnees, ini);
        e.ObjetFax->LanceTimer();
        e.FaxDisponible = true;
    }
    session::etatSortiesEdition().FaxActif = e.FaxDisponible;
}

void MiseEnVeilleFax()
{
    EtatFax& e = etatFax();
    // The object exists only after a successful InitFax in mode 1; the database is closed in
    // either case.
    if (e.ObjetFax) e.ObjetFax->MiseEnVeille();
    core::FermeBase(e.BaseFax);
}

void ReveilleFax()
{
    EtatFax& e = etatFax();
    if (e.ObjetFax) e.ObjetFax->ActiveFax();
    ouvreBase(e);
}

void installeFax()
{
    core::Processus& p = core::processus();
    auto& services = p.etat<std::unique_ptr<ServicesFax>>();
    // The object is made once and stays owned by the process state, because the two registrations
    // below receive bare pointers to it. A second call registers the same object again instead of
    // destroying it under its users.
    if (!services) services = std::make_unique<ServicesFax>();
    session::installeServicesCommandes(services.get());
    print::FixeServicesLotFax(services.get());
    print::crochetsFax().identifiant = [] { return company::IdentifiantOrdinateur(); };
    print::crochetsFax().lot = FixeParamFaxDuTravail;
    session::crochetsMailing().confirmeInterruption = [] { return fax::ConfirmeInterruptionMailing(); };
}

} // namespace fax
