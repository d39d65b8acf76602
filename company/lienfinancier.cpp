/*
 * Reaches a financial module through one automation object, whose members are called by name, and
 * keeps that object, the link flag and the last message in a state held by the process. Opening
 * runs in a fixed order: the object is created, tested and initialised, then the user's identity
 * is written to it, the file is opened and the multi-currency setting passed on. The later calls
 * on due dates, payments and journals use that same object and first test that it exists. Link
 * steps run inside SansErreurLien, so their errors come out in debug mode only; some routines have
 * their own catch, and the entry questions let errors reach their caller.
 */
#include "company/lienfinancier.h"
#include "core/processus.h"

#include "company/liencomptable.h"
#include "company/poste.h"
#include "company/preferences.h"
#include "core/etat.h"
#include "core/formulaires.h"
#include "core/gereerreur.h"
#include "core/lignecommande.h"
#include "core/modbase.h"
#include "core/msgboite.h"
#include "core/servicesecran.h"
#include "core/statut.h"
#include "platform/dao/dao.h"
#include "platform/vb/erreur.h"
#include "platform/win/processus.h"

namespace company {
namespace {

    // The type under which the process object is asked for this link's state; it wraps the value
    // that the accessors below hand out.
    struct EmplacementDuProcessus
    {
        EtatFinancier valeur {};
    };
    // Looked up again at each use rather than kept in a static here, so the state belongs to the
    // process object and goes with it.
    EtatFinancier& etatDuProcessus()
    {
        return core::processus().etat<EmplacementDuProcessus>().valeur;
    }

    constexpr long kAide = 111;
    const QString kTitreLien = QStringLiteral("Lien Financier");
    const QString kTitreDossier = QStringLiteral("Dossier financier");

    // Returns a reference into the state, not a copy: assigning Nothing to LienFinancier changes
    // what every later objet() call sees. Test sansObjet() before calling a member on it.
    automation::Objet& objet() { return etatDuProcessus().LienFinancier; }
    bool sansObjet() { return etatDuProcessus().LienFinancier.IsNothing(); }

    // The three values that identify the program to the module, in the order IsServeurInstalle
    // receives them. argumentsInit() builds on this list, so a change of order here changes both
    // calls.
    QList<vb::Variant> argumentsInstalle()
    {
        const core::Programme& p = core::programme();
        return { vb::Variant(p.NomEditeur), vb::Variant(p.TypeGamme), vb::Variant(p.ExeFinancier) };
    }

    // Init takes the same three values after a leading "C", four in all: "C", NomEditeur,
    // TypeGamme, ExeFinancier.
    QList<vb::Variant> argumentsInit()
    {
        QList<vb::Variant> a = argumentsInstalle();
        a.prepend(vb::Variant(QStringLiteral("C")));
        return a;
    }

    // Reads the module's own error text after it has refused a call. If that read fails as well,
    // the description of the failure is returned, so the caller still has something to show and no
    // second error gets out of the message being built.
    QString meserreur()
    {
        try {
            return vb::CStr(objet().lit(QStringLiteral("Meserreur")));
        } catch (const vb::Erreur& e) {
            return e.description();
        }
    }

    // Turns the output parameter of LitIdentifiant into a return value, for use inside an
    // expression.
    QString identifiantLu()
    {
        QString id;
        LitIdentifiant(id);
        return id;
    }

    // Builds the argument list shared by the due date and payment calls. The fifth value is
    // appended only when given: without it the module receives four arguments, not an empty fifth
    // one. The line number is narrowed to int for the Variant.
    QList<vb::Variant> cinqValeurs(const QString& client, const QString& vide, const QString& genre, long ligne,
        const std::optional<vb::Variant>& autre)
    {
        QList<vb::Variant> a { vb::Variant(client), vb::Variant(vide), vb::Variant(genre), vb::Variant(int(ligne)) };
        if (autre) a.append(*autre);
        return a;
    }

    // The line's flag "FlEch" is cleared and the user journal told.
    void echeanceRetiree(dao::Recordset* lignes, long ligne)
    {
        servicesFinancierLien().MajFlagEcheance(lignes, ligne);
    }

    // Asks the payment object whether the line has a payment. The callers then go on with the same
    // object (CauseNonModifOk, Supprime) without naming the line again, so this call has to come
    // first.
    bool paiementExiste(automation::Objet& reglement, const QString& client, const QString& vide,
        const QString& genre, long ligne)
    {
        QList<vb::Variant> a = cinqValeurs(client, vide, genre, ligne, std::nullopt);
        return vb::CBool(reglement.appelle(QStringLiteral("Existe"), a));
    }

} // namespace

EtatFinancier& etatFinancier()
{
    return etatDuProcessus();
}

// Assigning a fresh state also drops the automation object, along with the link flag, the file
// code and the logged user.
void reinitialiseFinancier()
{
    etatDuProcessus() = EtatFinancier {};
}

// This default works on the table directly and leaves the recordset untouched; a replacement
// service can update the open recordset instead. Without an open company database there is nothing
// to clear.
void ServicesFinancierLien::MajFlagEcheance(dao::Recordset* lignes, long numeroLigne)
{
    (void)lignes;
    if (core::base().DbDossier.isNothing()) return;
    core::ExecuteSQLTransaction(
        QStringLiteral("UPDATE Ecritures SET FlEch = False WHERE Numero = %1").arg(numeroLigne), true);
}

ServicesFinancierLien& servicesFinancierLien()
{
    return core::ServiceOuDefaut<ServicesFinancierLien>();
}

void installeServicesFinancierLien(ServicesFinancierLien* services)
{
    core::processus().enregistre(services);
}

// Works in stages: find out whether the link is wanted, create the object if there is none, test
// it, initialise it, then report a missing module. An object that already exists is kept and
// initialised again.
void EtablitLienFinancier(bool* messageAffiche)
{
    // Carries the caller's "already shown" state through the routine, so that the user gets one
    // message rather than one for each stage that fails. A null pointer counts as nothing shown.
    bool dejaAffiche = messageAffiche && *messageAffiche;
    SansErreurLien([&] {
        const core::Programme& p = core::programme();
        if (p.SansFinancier) {
            etatDuProcessus().LienFinancier = automation::Objet();
            return;
        }
        // Neither this exit nor the "/SANSFINANCIER" one touches the object or shows a message;
        // SansFinancier above differs in that it drops the object.
        if (!etatDuProcessus().LienFinancierDefini) return;
        if (core::LigneCommande(p.LigneCommande).contient(u"/SANSFINANCIER")) return;
        core::AfficheStatut(QStringLiteral("Etablissement du lien financier..."));
        if (sansObjet()) {
            // The two program names are tried in order and the first that can be created wins. An
            // empty name is skipped, and a failed creation is swallowed even in debug mode,
            // because it only means that the next name must be tried.
            for (const QString& prefixe : { p.ExeFinancier, p.ServeurFinancier }) {
                if (prefixe.isEmpty()) continue;
                try {
                    etatDuProcessus().LienFinancier = automation::CreateObject(prefixe + QStringLiteral(".ClsProjet"));
                    break;
                } catch (const vb::Erreur&) {
                }
            }
        }
        if (!sansObjet() && TesteInitFinancier()) {
            QList<vb::Variant> a = argumentsInit();
            if (!vb::CBool(objet().appelle(QStringLiteral("Init"), a))) {
                // The message has to be read before the object is released on the next line, since
                // meserreur() asks that very object for it.
                core::MsgBoite(QStringLiteral("!#") + meserreur(), kTitreLien, QString(), kAide);
                etatDuProcessus().LienFinancier = automation::Objet();
                dejaAffiche = true;
            }
        }
        core::AfficheStatut(QString());
        if (sansObjet()) {
            // Clearing the flag makes later calls return at the test above, without searching for
            // the module again, until something sets the flag anew. After a refused Init
            // dejaAffiche is already true, so the "not found" message is not added to the refusal.
            etatDuProcessus().LienFinancierDefini = false;
            if (!dejaAffiche)
                core::MsgBoite(QStringLiteral("!#Le module financier n'a pas été trouvé@Veuillez procéder à son "
                                              "installation (ou à sa réinstallation)."),
                    kTitreDossier, QString(), kAide);
        }
    });
    if (messageAffiche) *messageAffiche = dejaAffiche;
}

// Asks IsServeurInstalle first and takes its answer as final, true or false. Only when that call
// raises an error is Init tried.
bool TesteInitFinancier()
{
    if (sansObjet()) return false;
    try {
        QList<vb::Variant> a = argumentsInstalle();
        return vb::CBool(objet().appelle(QStringLiteral("IsServeurInstalle"), a));
    } catch (const vb::Erreur&) {
        // A module without the member: its Init tells whether it answers.
    }
    try {
        QList<vb::Variant> a = argumentsInit();
        // The value returned by Init is not looked at here: the test is whether the call goes
        // through. EtablitLienFinancier calls Init again and judges its answer.
        objet().appelle(QStringLiteral("Init"), a);
        return true;
    } catch (const vb::Erreur& e) {
        core::GereErreur(QStringLiteral("CliFin_INOV"), e.numero(), e.description());
        return false;
    }
}

// Returns true only when the module has accepted the file and the multi-currency step has come
// back. A missing object, a refusal or an error that SansErreurLien ignores leaves it false, and
// OuvreLienFinancier then releases the link.
bool OuvreDossierFinancier(const QString& code, bool drapeau)
{
    if (sansObjet()) return false;
    bool resultat = false;
    core::SablierDebut(QStringLiteral("Ouverture du dossier financier"));
    SansErreurLien([&] {
        automation::Objet& o = objet();
        // The client program, its company folder and the user are written as properties before
        // DossierOuvre, whose own arguments are just the file code and the flag.
        o.ecrit(QStringLiteral("AppClient"), vb::Variant(core::programme().CodeAppClient));
        o.ecrit(QStringLiteral("AppClientRepert"), vb::Variant(core::dossier().RepDossier));
        o.ecrit(QStringLiteral("UtilisateurMachine"), vb::Variant(QStringLiteral("COMP_") + identifiantLu()));
        o.ecrit(QStringLiteral("Utilisateur"), vb::Variant(etatDuProcessus().UtilisateurCourant));
        o.ecrit(QStringLiteral("MotdePasse"), vb::Variant(etatDuProcessus().MotDePasseCourant));
        QList<vb::Variant> a { vb::Variant(code), vb::Variant(drapeau) };
        if (!vb::CBool(o.appelle(QStringLiteral("DossierOuvre"), a))) {
            core::MsgBoite(QStringLiteral("!#") + meserreur(), kTitreLien);
            return;
        }
        TransmetMultiDevise();
        resultat = true;
    });
    core::SablierFin();
    return resultat;
}

// Closes the file but keeps the object, so another file can be opened without creating and
// initialising it again; LibereFinancier drops the object.
void FermeDossierFinancier()
{
    if (sansObjet()) return;
    core::SablierDebut(QStringLiteral("Fermeture du dossier financier"));
    SansErreurLien([] { objet().appelle(QStringLiteral("DossierFerme")); });
    core::SablierFin();
}

// The answer starts as false, so a missing object or an ignored error reads as "not renamed".
bool RenommeDossierFinancier(const QString& nom)
{
    if (sansObjet()) return false;
    bool reponse = false;
    core::SablierDebut(QStringLiteral("Modifie dossier financier"));
    SansErreurLien([&] {
        QList<vb::Variant> a { vb::Variant(nom) };
        reponse = vb::CBool(objet().appelle(QStringLiteral("DossierRenomme"), a));
    });
    core::SablierFin();
    return reponse;
}

// Cuts the tie between the company and its financial file, which is either deleted or just closed.
// With no object there is nothing to undo and the answer is true. A refused deletion shows the
// module's message and gives false, but the steps after it still run.
bool DelieDossierFinancier(bool supprime)
{
    if (sansObjet()) return true;
    bool resultat = true;
    SansErreurLien([&] {
        automation::Objet& o = objet();
        if (supprime) {
            core::SablierDebut(QStringLiteral("Supprime Dossier Financier"));
            if (!vb::CBool(o.appelle(QStringLiteral("DossierSupprime")))) {
                core::MsgBoite(meserreur(), kTitreDossier);
                resultat = false;
            }
        } else {
            core::SablierDebut(QStringLiteral("Ferme Dossier Financier"));
            FermeDossierFinancier();
        }
        o.ecrit(QStringLiteral("AppClient"), vb::Variant(core::programme().CodeAppClient));
        // The empty folder replaces the one OuvreDossierFinancier wrote, and DossierLien is called
        // after both properties are set.
        o.ecrit(QStringLiteral("AppClientRepert"), vb::Variant(QString()));
        o.appelle(QStringLiteral("DossierLien"));
    });
    core::SablierFin();
    return resultat;
}

void LibereFinancier()
{
    etatDuProcessus().LienFinancier = automation::Objet();
}

// Checks the link in the order it is made: defined, object present, file open. The first stage
// that fails sets the message. The previous message is cleared first, so an empty one at the end
// means that the link works, and that is what the result tests.
bool ErreurLienFinancier(bool afficher)
{
    EtatFinancier& e = etatDuProcessus();
    const QString suite = QStringLiteral("Vérifier les définitions du lien financier : @Cf Option "
                                         "Initialisations/Renseignements Généraux");
    e.MessageLienFinancier.clear();
    if (!e.LienFinancierDefini) {
        e.MessageLienFinancier = QStringLiteral("!#Le lien avec le module financier n'a pas été défini@Cf Option "
                                                "Initialisations/Renseignements Généraux");
    } else if (sansObjet()) {
        e.MessageLienFinancier = QStringLiteral("!#Le lien avec le module financier n'a pu être établi@") + suite;
    } else {
        QString dossier;
        try {
            // A file name that cannot be read stays empty and therefore counts as a file that is
            // not open.
            dossier = vb::CStr(objet().lit(QStringLiteral("Dossier")));
        } catch (const vb::Erreur&) {
        }
        if (dossier.isEmpty())
            e.MessageLienFinancier = QStringLiteral("!#Le dossier financier n'a pu être ouvert@") + suite;
    }
    if (afficher && !e.MessageLienFinancier.isEmpty())
        core::MsgBoite(e.MessageLienFinancier, QStringLiteral("Financier"), QString(), kAide);
    return e.MessageLienFinancier.isEmpty();
}

QString ArgumentsFinancier(
    const QString& identifiant, const QString& dossier, const QString& utilisateur, const QString& motDePasse)
{
    return QStringLiteral("/Uti:") + identifiant + QStringLiteral(" /DerSoc:") + dossier + QStringLiteral("/UTIMOT:")
        + utilisateur + QLatin1Char(':') + motDePasse;
}

void LanceFinancier(int mode)
{
    // Mode 0 stays silent here, as a background start should not interrupt the user; other modes
    // explain what is missing.
    if (sansObjet()) {
        if (mode != 0)
            core::MsgBoite(QStringLiteral("!#Le lien avec le module financier n'est pas actif.@Veuillez installer le "
                                          "module financier,@puis indiquer dans les renseignements généraux@avec "
                                          "quel dossier vous travaillez."),
                QStringLiteral("Option financière"), QString(), kAide);
        return;
    }
    try {
        const QString repertoire = vb::CStr(objet().lit(QStringLiteral("RepertExe")));
        const QString titre = vb::CStr(objet().lit(QStringLiteral("TitleExe")));
        // With mode 0 the test stops at its first half, so no window is activated and the program
        // is started minimised without focus. With another mode, a window bearing the module's
        // title is brought forward, and a new program is started only if that fails.
        if (mode == 0 || !win::AppActivate(titre)) {
            const QString dossier = vb::CStr(objet().lit(QStringLiteral("Dossier")));
            const QString arguments = ArgumentsFinancier(identifiantLu(), dossier,
                etatDuProcessus().UtilisateurCourant, etatDuProcessus().MotDePasseCourant);
            win::Shell(repertoire + core::programme().ExeFinancier + QStringLiteral(".exe ") + arguments,
                mode == 0 ? win::vbMinimizedNoFocus : win::vbMaximizedFocus);
        }
    } catch (const vb::Erreur&) {
    }
    core::AfficheStatut(QString());
    core::ecran().PointeurSouris(core::PointeurDefaut);
}

void TransmetRaisonSociale()
{
    if (sansObjet()) return;
    SansErreurLien([] {
        QList<vb::Variant> a { vb::Variant(core::dossier().RaisonSocialeDossier) };
        objet().appelle(QStringLiteral("DossierLetRaisonSociale"), a);
    });
}

// Only the master program passes the setting on. It is read again from preference "E10", where "O"
// means true and any other value false, and the company state is updated along with the module so
// that both hold the same value.
void TransmetMultiDevise()
{
    if (sansObjet() || !EstMaitreFinancier()) return;
    SansErreurLien([] {
        core::dossier().MultiDevise = GetPref(QStringLiteral("E10")) == QLatin1String("O");
        objet().ecrit(QStringLiteral("Multidevise"), vb::Variant(core::dossier().MultiDevise));
    });
}

// Only this program's code is put in upper case: a code "abc" matches an AppMaitre of "ABC", not
// one of "abc". An unreadable property counts as not being the master.
bool EstMaitreFinancier()
{
    if (sansObjet()) return false;
    try {
        return vb::CStr(objet().lit(QStringLiteral("AppMaitre"))) == core::programme().CodeAppClient.toUpper();
    } catch (const vb::Erreur&) {
        return false;
    }
}

// The result tells whether the user confirmed. Whether the module made the change is told by the
// final message alone.
bool ChangeMaitreFinancier()
{
    if (sansObjet()) return false;
    if (core::MsgBoite(QStringLiteral("!# Vous allez modifier le logiciel maître du financier"),
            QStringLiteral("ATTENTION"), QStringLiteral("&Confirmer;+-&Annuler"))
        != 1)
        return false;
    bool fait = false;
    SansErreurLien([&] { fait = vb::CBool(objet().appelle(QStringLiteral("DefinitMaitre"))); });
    core::MsgBoite(fait ? QStringLiteral("i#Changement de logiciel maitre effectué.")
                        : QStringLiteral("i#Changement de logiciel maitre non effectué."));
    return true;
}

// Without the module no due date can block a change, hence true. An automation error is not caught
// here and reaches the caller.
bool EcheancesModifiables(const QString& client, const QString& vide, const QString& genre, long ligne,
    const std::optional<vb::Variant>& autre)
{
    if (sansObjet()) return true;
    QList<vb::Variant> a = cinqValeurs(client, vide, genre, ligne, autre);
    return vb::CBool(objet().appelle(QStringLiteral("isEcheancesModifiables"), a));
}

bool SupprimeEcheances(dao::Recordset* lignes, const QString& client, const QString& vide, const QString& genre,
    long ligne, const std::optional<vb::Variant>& autre, const std::optional<vb::Variant>& suite)
{
    if (sansObjet()) return true;
    QList<vb::Variant> a = cinqValeurs(client, vide, genre, ligne, autre);
    const bool reponse = vb::CBool(objet().appelle(QStringLiteral("EcheancesSuppr"), a));
    // The flag is cleared only after the module has agreed to the deletion. For `suite` it is its
    // presence that counts, not its value: when it is given, the line's flag is left as it is.
    if (reponse && !suite) echeanceRetiree(lignes, ligne);
    return reponse;
}

// A line without a payment can be changed. Otherwise the module gives its reason as text: an empty
// text means yes, and any other is kept in MessageLienFinancier for the caller to show.
bool ReglementModifiable(const QString& client, const QString& vide, const QString& genre, long ligne)
{
    if (sansObjet()) return true;
    automation::Objet reglement = objet().litObjet(QStringLiteral("cls_reg"));
    if (!paiementExiste(reglement, client, vide, genre, ligne)) return true;
    etatDuProcessus().MessageLienFinancier = vb::CStr(reglement.lit(QStringLiteral("CauseNonModifOk")));
    return etatDuProcessus().MessageLienFinancier.isEmpty();
}

// A line without a payment counts as done: the result stays true and the flag is still cleared. If
// the module refuses the deletion, the flag stays. Without the object the answer is true and the
// flag is not touched.
bool SupprimeReglement(const QString& client, const QString& vide, const QString& genre, long ligne,
    dao::Recordset* lignes)
{
    if (sansObjet()) return true;
    automation::Objet reglement = objet().litObjet(QStringLiteral("cls_reg"));
    bool resultat = true;
    if (paiementExiste(reglement, client, vide, genre, ligne))
        resultat = vb::CBool(reglement.appelle(QStringLiteral("Supprime")));
    if (resultat) echeanceRetiree(lignes, ligne);
    return resultat;
}

// Updates a journal the module already has; it does not create one. The journal must be of type
// "T", the link must be complete and the code known to the module, otherwise the answer is false.
// ErreurLienFinancier(false) also renews MessageLienFinancier, without showing it.
bool MajJournalFinancier(const QString& code, const automation::Objet& journal)
{
    if (sansObjet() || code.isEmpty() || journal.IsNothing()) return false;
    bool resultat = false;
    try {
        if (vb::CStr(journal.lit(QStringLiteral("vType"))) != QLatin1String("T")) return false;
        if (!ErreurLienFinancier(false)) return false;
        automation::Objet j = objet().litObjet(QStringLiteral("Cls_Jou"));
        QList<vb::Variant> a { vb::Variant(code) };
        if (!vb::CBool(j.appelle(QStringLiteral("Existe"), a))) return false;
        for (const char* m : { "vNom", "vType", "vDomi", "vEmet" })
            j.ecrit(QString::fromLatin1(m), journal.lit(QString::fromLatin1(m)));
        // The two sides name this property differently: vCmpts in the source journal, vCmpt in the
        // module's.
        j.ecrit(QStringLiteral("vCmpt"), journal.lit(QStringLiteral("vCmpts")));
        // vRib is an indexed property reached as a call, with indexes 1 to 4: one argument (the
        // index) reads it, two (the index, then the value) write it.
        for (int i = 1; i <= 4; ++i) {
            QList<vb::Variant> index { vb::Variant(i) };
            const vb::Variant rib = journal.appelle(QStringLiteral("vRib"), index);
            QList<vb::Variant> ecrit { vb::Variant(i), rib };
            j.appelle(QStringLiteral("vRib"), ecrit);
        }
        j.ecrit(QStringLiteral("vFlCaisse"), journal.lit(QStringLiteral("vFlCaisse")));
        // The values set above are handed over by this one call, whose answer is the result; an
        // error in an earlier step leaves by the catch before it is reached.
        resultat = vb::CBool(j.appelle(QStringLiteral("Ecrit")));
    } catch (const vb::Erreur&) {
        resultat = false;
    }
    return resultat;
}

// Does nothing when the program runs with ServeurAutomation set. EtablitLienFinancier may leave no
// object; OuvreDossierFinancier then answers false and the release that follows has no effect.
// After this call, an object that is present therefore has its file open.
void OuvreLienFinancier()
{
    if (core::programme().ServeurAutomation) return;
    if (etatDuProcessus().LienFinancierDefini) {
        if (sansObjet()) EtablitLienFinancier();
        if (!OuvreDossierFinancier(etatDuProcessus().DossierF)) LibereFinancier();
    } else {
        LibereFinancier();
    }
}

} // namespace company
