/*
 * Sends the faxes stored in the fax database through a modem driver and settles each row according
 * to the result. EnvoieFaxEnAttente and RenvoieFaxEnErreur go through envoie, which finds the row,
 * lets tentatives repeat EnvoieFax until success, cancel or the last try, then hands the result to
 * a callback that writes the tables. Waiting on the driver lets events run, so other windows can
 * act during a send: EnvoiEnCours in etatFax() keeps a second send out, and AnnulationFax carries
 * a cancel to the running one. Deletions, picture cleaning and the interruption of mailings share
 * that same state.
 */
#include "fax/envoi.h"

#include "company/poste.h"
#include "core/etat.h"
#include "core/ini.h"
#include "core/modbase.h"
#include "core/msgboite.h"
#include "core/servicesecran.h"
#include "core/valeurs.h"
#include "fax/capture.h"
#include "fax/fax.h"
#include "platform/vb/attente.h"
#include "platform/vb/erreur.h"
#include "platform/vb/horloge.h"
#include "platform/vb/nombres.h"
#include "platform/win/chemins.h"
#include "print/fax.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <cmath>
#include <functional>

namespace fax {

namespace {
    constexpr int PauseAttente = 50; // milliseconds between two reads of `action`
    constexpr int JoursImagesOrphelines = 7;
    const QString TitreTelecopie = QStringLiteral("Télécopie");
    // These fields bear the same names in ListeFax, Erreur and Journal and are copied by name, so
    // a name added here must exist in all three tables.
    const QStringList ChampsCommuns = { QStringLiteral("NumFax"), QStringLiteral("DateHeureCreat"),
        QStringLiteral("Concepteur"), QStringLiteral("NomTiers"), QStringLiteral("TitreFax"), QStringLiteral("IdTiers") };

    // Waits, letting events run, until the command ends (a failed read ends it too). True when
    // the wait looks at the cancel and the user asked for it.
    bool attend(PiloteFax& pilote, bool annulable)
    {
        for (;;) {
            try {
                if (pilote.action() == ActionAucune) return false;
            } catch (const vb::Erreur&) {
                return false;
            }
            // The cancel is looked at on both sides of the pause because DoEvents is where another
            // window can raise it. The flag is not lowered here: tentatives does that, and until
            // then the waits that close the port have to ignore it.
            if (annulable && etatFax().AnnulationFax) return true;
            core::ecran().DoEvents();
            vb::HorlogeAttente::courante().pause(PauseAttente);
            if (annulable && etatFax().AnnulationFax) return true;
        }
    }

    void commande(PiloteFax& pilote, int action)
    {
        try {
            pilote.action(action);
        } catch (const vb::Erreur&) {
        }
    }

    // Waits to the end even when a cancel is pending, since this is also the way out of a
    // cancelled send.
    void fermePort(PiloteFax& pilote)
    {
        commande(pilote, ActionFerme);
        attend(pilote, false);
        try {
            pilote.PortOpen(false);
        } catch (const vb::Erreur&) {
        }
    }

    int erreur(PiloteFax& pilote)
    {
        try {
            return pilote.FaxError();
        } catch (const vb::Erreur&) {
            return 0;
        }
    }

    // Null and Empty are ruled out before the conversion, so a field that was never filled reads
    // as false.
    bool vrai(const vb::Variant& v)
    {
        return !vb::IsNull(v) && !vb::IsEmpty(v) && vb::CBool(v);
    }

    QString cheminImage(const QString& fichier)
    {
        return win::cheminLinux(core::programme().RepDonnees + fichier);
    }

    void supprimeImage(const QString& fichier)
    {
        // A blank name would lead to the data folder itself, so it is skipped.
        if (!fichier.trimmed().isEmpty()) QFile::remove(cheminImage(fichier.trimmed()));
    }

    // The recordset of the table, positioned on the row of that IdFax; nothing when it is gone.
    std::optional<dao::Recordset> ligne(const QString& table, int idFax)
    {
        dao::Database& base = etatFax().BaseFax;
        if (base.isNothing()) return std::nullopt;
        try {
            // Seek needs a table-type recordset with a current index, hence dbOpenTable, and
            // setIndex before it. An error on the way gives the same answer as a missing row.
            dao::Recordset rs = base.OpenRecordset(table, dao::dbOpenTable);
            rs.setLockEdits(false);
            rs.setIndex(QStringLiteral("IdFax"));
            rs.Seek(QStringLiteral("="), idFax);
            if (rs.NoMatch()) return std::nullopt;
            return rs;
        } catch (const vb::Erreur&) {
            return std::nullopt;
        }
    }

    // The attempts of one send; the row marked as being sent before each when it is waiting.
    struct Essais
    {
        QString resultat;
        int compte = 0;
        // Start of the last attempt in seconds of the waiting clock; ecritJournal subtracts it, so
        // earlier tries do not count in Duree.
        double debutDerniere = 0;
    };
    Essais tentatives(PiloteFax& pilote, dao::Recordset& rs, bool enAttente)
    {
        EtatFax& e = etatFax();
        const QString numero = e.PrefixeFax + core::TexteOuVide(rs(QStringLiteral("NumFax")).Value());
        const QString image = core::TexteOuVide(rs(QStringLiteral("FichierPCX")).Value());
        Essais a;
        do {
            if (enAttente) {
                // A row that cannot be marked does not stop the send. The bookmark keeps rs on the
                // same row after the update, because the callback given to envoie later reads and
                // deletes the current row.
                try {
                    const QByteArray signet = rs.Bookmark();
                    rs.Edit();
                    rs(QStringLiteral("EnCours")) = vb::Variant(QStringLiteral("O"));
                    core::MajEnregistrement(rs, true);
                    rs.setBookmark(signet);
                } catch (const vb::Erreur&) {
                }
            }
            a.debutDerniere = vb::HorlogeAttente::courante().secondes();
            a.resultat = EnvoieFax(pilote, numero, image);
            // A cancel raised during the try wins over the result EnvoieFax returned and ends the
            // loop. The flag is lowered here, otherwise it would cancel the next send as well.
            if (e.AnnulationFax) {
                a.resultat = ResultatAnnule;
                e.AnnulationFax = false;
            }
            ++a.compte;
        } while (a.compte < TentativesEffectives() && a.resultat != ResultatAnnule && a.resultat != ResultatEmis);
        return a;
    }

    // Called for a sent fax, while `source` still stands on its row. DateHeureEnv is the moment of
    // this writing, and a speed code that DebitFax does not know leaves Debit Null.
    void ecritJournal(const dao::Recordset& source, const Essais& a, PiloteFax& pilote)
    {
        dao::Recordset journal = etatFax().BaseFax.OpenRecordset(QStringLiteral("Journal"), dao::dbOpenTable);
        journal.setLockEdits(false);
        journal.AddNew();
        for (const QString& champ : ChampsCommuns) journal(champ) = source(champ).Value();
        journal(QStringLiteral("DateHeureEnv")) = vb::Variant(vb::Now());
        const std::optional<int> debit = DebitFax(pilote.CodeVitesse());
        journal(QStringLiteral("Debit")) = debit ? vb::Variant(*debit) : vb::Variant(vb::Null);
        journal(QStringLiteral("Page")) = vb::Variant(pilote.PagesEnvoyees());
        journal(QStringLiteral("Tentative")) = vb::Variant(a.compte);
        const double duree = vb::HorlogeAttente::courante().secondes() - a.debutDerniere;
        // Rounded to whole seconds, so 41.6 gives 42, and held at 0 should the clock have gone
        // back.
        journal(QStringLiteral("Duree")) = vb::Variant(static_cast<int>(std::lround(std::max(0.0, duree))));
        journal(QStringLiteral("Resultat")) = vb::Variant(a.resultat.left(50));
        core::MajEnregistrement(journal);
        journal.Close();
    }

    void ecritResultatMailing(const dao::Recordset& source, const QString& resultat)
    {
        dao::Recordset rs = etatFax().BaseFax.OpenRecordset(QStringLiteral("ResultatMailing"), dao::dbOpenTable);
        rs.AddNew();
        rs(QStringLiteral("Utilisateur"))
            = vb::Variant(core::TexteOuVide(source(QStringLiteral("Concepteur")).Value()).left(20));
        for (const char* champ : { "IdTiers", "NomTiers", "TitreFax" })
            rs(QString::fromLatin1(champ)) = source(QString::fromLatin1(champ)).Value();
        rs(QStringLiteral("Resultat")) = vb::Variant(resultat.left(50));
        core::MajEnregistrement(rs);
        rs.Close();
    }

    // Refuses a send while another one drives the modem, or when this workstation cannot send.
    bool envoiPossible(PiloteFax& pilote)
    {
        // Events run during a send, so the user can ask for another one before the first has
        // ended; this test comes before the driver is asked anything.
        if (etatFax().EnvoiEnCours) {
            core::MsgBoite(QStringLiteral("i#Une télécopie est déjà en cours d'émission.@Attendez la fin de son envoi."),
                TitreTelecopie);
            return false;
        }
        if (!pilote.disponible()) {
            core::MsgBoite(pilote.raisonIndisponible(), TitreTelecopie);
            return false;
        }
        return !etatFax().BaseFax.isNothing();
    }

    // Marks the send as running for as long as it lives.
    class MarqueEnvoi
    {
    public:
        // A resend from Erreur passes 0, because IdFaxEnCours is looked up in ListeFax by
        // ConfirmeArretMailing and must not name a row of another table.
        MarqueEnvoi(int idFax)
        {
            etatFax().EnvoiEnCours = true;
            etatFax().IdFaxEnCours = idFax;
        }
        // Also runs when an error leaves the send, so the flag cannot stay up and block later
        // sends.
        ~MarqueEnvoi()
        {
            etatFax().EnvoiEnCours = false;
            etatFax().IdFaxEnCours = 0;
        }
        // A copy would lower the flag at its own end, while the send still runs.
        MarqueEnvoi(const MarqueEnvoi&) = delete;
        MarqueEnvoi& operator=(const MarqueEnvoi&) = delete;
    };

    // Deletes the row of that IdFax, after `avant`, and then its picture.
    bool supprimeAvecImage(const QString& table, int idFax, const std::function<void(dao::Recordset&)>& avant)
    {
        std::optional<dao::Recordset> rs = ligne(table, idFax);
        if (!rs) return false;
        try {
            // `avant` works while the row still exists, and what it did stands even if the
            // deletion then fails.
            avant(*rs);
            const QString image = core::TexteOuVide((*rs)(QStringLiteral("FichierPCX")).Value());
            // The picture's name is read before the row goes, and the file is removed only once
            // the row is deleted, so a refused deletion leaves the row with its picture.
            if (core::SupprimeEnregistrement(*rs) != core::StatutOk) return false;
            supprimeImage(image);
            rs->Close();
        } catch (const vb::Erreur&) {
            return false;
        }
        return true;
    }

    // The send of the row of that table: refused while another runs or when this workstation
    // cannot send; the attempts, then what `ecrit` makes of their result. A waiting fax is marked
    // as the one being sent.
    BilanEnvoi envoie(const QString& table, int idFax,
        const std::function<void(dao::Recordset&, const Essais&, PiloteFax&)>& ecrit)
    {
        PiloteFax& pilote = piloteFax();
        if (!envoiPossible(pilote)) return {};
        std::optional<dao::Recordset> rs = ligne(table, idFax);
        if (!rs) return {};
        const bool enAttente = table == QLatin1String("ListeFax");
        BilanEnvoi bilan;
        try {
            core::SablierEcran sablier;
            // The mark lives to the end of the block, so envoie refuses another send while `ecrit`
            // is still writing the tables.
            MarqueEnvoi marque(enAttente ? idFax : 0);
            const Essais a = tentatives(pilote, *rs, enAttente);
            // Set before `ecrit` runs, so the caller learns the outcome of the send even when
            // writing it to the tables fails.
            bilan = { true, a.resultat, a.compte };
            ecrit(*rs, a, pilote);
            rs->Close();
        } catch (const vb::Erreur&) {
            // The data engine said what failed; the row stays for another send.
        }
        return bilan;
    }
} // namespace

// The result is compared as text by tentatives and the callbacks, so codes 0, 32004 and 32005 have
// to return the shared constants: success worded differently would have the fax sent again.
QString TexteResultatFax(int code)
{
    switch (code) {
    case 0: return ResultatEmis;
    case 32000: return QStringLiteral("Le numéro ne correspond pas à celui d'un fax");
    case 32001: return QStringLiteral("Aucune réponse du modem");
    case 32002: return QStringLiteral("Numéro de fax manquant");
    case 32003:
    case 32008: return QStringLiteral("Le fichier n'est pas valide pour l'émission du fax");
    case 32004:
    case 32005: return ResultatAnnule;
    case 32006: return QStringLiteral("Trop de numéro pour le fax");
    case 32007: return ResultatConnexionModem;
    case 32009: return QStringLiteral("Le numéro de fax est occupé");
    case 32012: return QStringLiteral("Impossible d'émettre le fax");
    case 32013: return QStringLiteral("Mauvaise référence de fax");
    case 32014: return QStringLiteral("Manque de mémoire");
    case 32015: return QStringLiteral("Fichier introuvable");
    case 32017: return QStringLiteral("Erreur lors de la connexion au port");
    case 32018: return QStringLiteral("Fichier dejà existant");
    case 32020: return QStringLiteral("Nom de fichier invalide");
    case 32021: return QStringLiteral("Port COM invalide");
    case 32022: return QStringLiteral("Impossible accéder au fichier");
    case 32023: return QStringLiteral("Impossible de créer le fichier : Disque plein");
    case 32024: return QStringLiteral("Paramètre invalide");
    case 32025: return QStringLiteral("Impossible d'accéder le port COM");
    case 32026: return QStringLiteral("Port COM hors service");
    case 32030: return QStringLiteral("Dépassement de capacité");
    case 32031: return QStringLiteral("Impossible de créer l'entête de page");
    default: return QStringLiteral("Erreur inconnue");
    }
}

std::optional<int> DebitFax(int codeVitesse)
{
    if (codeVitesse < 0 || codeVitesse > 5) return std::nullopt;
    // Codes 0 to 5 give 2400 to 14400 in steps of 2400; code 3 gives 9600.
    return 2400 * (codeVitesse + 1);
}

// On false the port may still be open, for instance when the initialisation left an error code,
// and closing it is up to the caller.
bool OuvrePortFax(PiloteFax& pilote, int port)
{
    try {
        if (pilote.PortOpen()) pilote.PortOpen(false);
        pilote.CommPort(port);
        pilote.PortOpen(true);
        // The state is read back because a port may stay shut without raising an error.
        if (!pilote.PortOpen()) {
            pilote.FaxError(0);
            return false;
        }
    } catch (const vb::Erreur&) {
        return false;
    }
    commande(pilote, ActionInitialise);
    attend(pilote, false);
    return erreur(pilote) == 0;
}

// Makes one attempt, which starts by closing a port left open. `image` is relative to the data
// folder. After a cancel, AnnulationFax is still up on return and tentatives lowers it.
QString EnvoieFax(PiloteFax& pilote, const QString& numero, const QString& image)
{
    EtatFax& e = etatFax();
    try {
        if (pilote.PortOpen()) fermePort(pilote);
    } catch (const vb::Erreur&) {
    }
    if (!OuvrePortFax(pilote, static_cast<int>(vb::Val(e.PortFax)))) {
        // Whatever the opening left open is closed.
        fermePort(pilote);
        return ResultatConnexionModem;
    }
    // Declared before `fin`, which holds it by reference and so sees the file made further down.
    std::optional<QString> temporaire;
    // Every way out closes the port and removes the temporary fax file.
    const auto fin = [&](const QString& resultat) {
        if (temporaire) QFile::remove(win::cheminLinux(*temporaire));
        fermePort(pilote);
        return resultat;
    };
    commande(pilote, ActionInitialise);
    try {
        pilote.FaxSpeed(5);
    } catch (const vb::Erreur&) {
    }
    if (attend(pilote, true)) return fin(ResultatAnnule);
    QString resultat = ResultatEmis;
    bool ouvert = false;
    try {
        ouvert = pilote.PortOpen();
    } catch (const vb::Erreur&) {
    }
    // The port may be found closed after the initialisation; it is opened once more before the
    // attempt is given up.
    if (!ouvert && !OuvrePortFax(pilote, static_cast<int>(vb::Val(e.PortFax)))) return fin(ResultatConnexionModem);
    try {
        pilote.ToneDial(true);
        pilote.PhoneNumber(numero);
        pilote.PageHeaders(e.EnteteFax == QLatin1String("O"));
        pilote.PicFileName(core::programme().RepDonnees + image);
    } catch (const vb::Erreur&) {
    }
    temporaire = FichierTemporaireFax(core::programme().RepDonnees);
    if (!temporaire) {
        pilote.FaxError(0);
        return fin(ResultatSansTemporaire);
    }
    try {
        pilote.FaxFileName(*temporaire);
    } catch (const vb::Erreur&) {
    }
    // The commands depend on this order, and the first code other than 0 stops the sequence, so a
    // fax that could not be prepared is not sent. FaxError(0) then clears the code so that it is
    // not taken for an error of the next attempt.
    for (const int action : { ActionPrepare, ActionEnTete, ActionEmet }) {
        commande(pilote, action);
        if (attend(pilote, true)) return fin(ResultatAnnule);
        const int code = erreur(pilote);
        if (code != 0) {
            resultat = TexteResultatFax(code);
            pilote.FaxError(0);
            break;
        }
    }
    return fin(resultat);
}

bool EnvoiFaxEnCours()
{
    return etatFax().EnvoiEnCours;
}

// The fax leaves ListeFax whether it was sent or not: for Journal when sent, otherwise for Erreur,
// a cancelled one included. The new row is written before the old one is deleted, so an error
// raised in the writing leaves the fax in ListeFax.
BilanEnvoi EnvoieFaxEnAttente(int idFax)
{
    return envoie(
        QStringLiteral("ListeFax"), idFax, [](dao::Recordset& rs, const Essais& a, PiloteFax& pilote) {
            const QString image = core::TexteOuVide(rs(QStringLiteral("FichierPCX")).Value());
            if (a.resultat == ResultatEmis) {
                ecritJournal(rs, a, pilote);
                supprimeImage(image);
            } else {
                dao::Recordset erreurs
                    = etatFax().BaseFax.OpenRecordset(QStringLiteral("Erreur"), dao::dbOpenTable);
                erreurs.setLockEdits(false);
                erreurs.AddNew();
                for (const QString& champ : ChampsCommuns)
                    erreurs(champ) = rs(champ).Value();
                // Erreur takes over the picture's name and the file is kept, since
                // RenvoieFaxEnErreur needs it.
                erreurs(QStringLiteral("FichierPCX")) = vb::Variant(image);
                erreurs(QStringLiteral("DateHeureEnv")) = vb::Variant(vb::Now());
                erreurs(QStringLiteral("Tentative")) = vb::Variant(a.compte);
                erreurs(QStringLiteral("Resultat")) = vb::Variant(a.resultat.left(50));
                core::MajEnregistrement(erreurs);
                erreurs.Close();
            }
            if (vrai(rs(QStringLiteral("Mailing")).Value())) ecritResultatMailing(rs, a.resultat);
            core::SupprimeEnregistrement(rs);
        });
}

// A failed resend updates its row in place: Tentative becomes the count of this resend and not a
// total, so 3 followed by 2 leaves 2. After a success the journal is written first, and only then
// do the picture and the row go.
BilanEnvoi RenvoieFaxEnErreur(int idFax)
{
    return envoie(QStringLiteral("Erreur"), idFax, [](dao::Recordset& rs, const Essais& a, PiloteFax& pilote) {
        if (a.resultat == ResultatEmis) {
            ecritJournal(rs, a, pilote);
            supprimeImage(core::TexteOuVide(rs(QStringLiteral("FichierPCX")).Value()));
            core::SupprimeEnregistrement(rs);
        } else {
            rs.Edit();
            rs(QStringLiteral("DateHeureEnv")) = vb::Variant(vb::Now());
            rs(QStringLiteral("Tentative")) = vb::Variant(a.compte);
            rs(QStringLiteral("Resultat")) = vb::Variant(a.resultat.left(50));
            core::MajEnregistrement(rs);
        }
    });
}

// Deleting a single fax of a mailing gives up the whole mailing, by clearing the Demande entry
// that confirmeInterruption reads. This comes before the deletion, so the mailing stays ended even
// if the row cannot be deleted.
bool SupprimeFaxEnAttente(int idFax)
{
    return supprimeAvecImage(QStringLiteral("ListeFax"), idFax, [](dao::Recordset& rs) {
        if (!vrai(rs(QStringLiteral("Mailing")).Value())) return;
        // The pending mailing ends for every workstation: its faxes are no longer all there.
        core::EcritIni(QStringLiteral("Mailing"), QStringLiteral("Demande"), vb::Variant(QString()));
        etatFax().MailingEnCours = false;
        etatFax().FaxDeMailing = false;
    });
}

bool SupprimeFaxEnErreur(int idFax)
{
    return supprimeAvecImage(QStringLiteral("Erreur"), idFax, [](dao::Recordset&) { });
}

void NettoieImagesFax()
{
    dao::Database& base = etatFax().BaseFax;
    if (base.isNothing()) return;
    // Names are held without their folder and in upper case, so a difference in case or path
    // between table and disk does not make a picture in use look stray.
    QSet<QString> nommees;
    try {
        for (const char* table : { "ListeFax", "Erreur" }) {
            dao::Recordset rs = base.OpenRecordset(
                QStringLiteral("Select FichierPCX from ") + QString::fromLatin1(table), dao::dbOpenSnapshot);
            for (; !rs.Eof(); rs.MoveNext())
                nommees.insert(QFileInfo(
                    cheminImage(core::TexteOuVide(rs(QStringLiteral("FichierPCX")).Value()).trimmed()))
                                   .fileName()
                                   .toUpper());
            rs.Close();
        }
    } catch (const vb::Erreur&) {
        return; // without the names, nothing is removed
    }
    const QDir dossier(win::cheminLinux(core::programme().RepDonnees + print::DossierFax));
    // The age limit spares recent pictures that no row names yet: on the 20th, an unnamed picture
    // last changed on the 12th is removed and one of the 14th stays.
    const QDateTime limite = QDateTime::currentDateTime().addDays(-JoursImagesOrphelines);
    for (const QFileInfo& f : dossier.entryInfoList({ QStringLiteral("*.pcx"), QStringLiteral("*.PCX") }, QDir::Files))
        if (!nommees.contains(f.fileName().toUpper()) && f.lastModified() < limite) QFile::remove(f.absoluteFilePath());
}

namespace {
    // The question asked while a mailing is pending; true when there is none, or the user
    // confirms its interruption.
    bool confirmeInterruption()
    {
        EtatFax& e = etatFax();
        if (!e.FaxDisponible) return true;
        const QString suite = QStringLiteral("@Ce traitement va être interrompu.@@Confirmez-vous  l'interruption ?");
        const QString boutons = QStringLiteral("&Oui;-+&Non");
        if (e.MailingEnCours)
            return core::MsgBoite(QStringLiteral("i#Vous avez demandé l'envoi d'un mailing.") + suite, TitreTelecopie, boutons)
                == 1;
        const QString demande = core::LitIni(QStringLiteral("Mailing"), QStringLiteral("Demande")).trimmed();
        // A request read from the ini file matters only if a port is set here and its user is
        // listed in UTIL. The slashes on both sides keep USER1 from matching "/USER10/".
        if (demande.isEmpty() || e.PortFax.isEmpty()
            || !LitParamFax(SectionFax, QStringLiteral("UTIL")).contains(u'/' + demande + u'/'))
            return true;
        return core::MsgBoite(QStringLiteral("i#L'utilisateur '") + demande + QStringLiteral("' a demandé l'envoi d'un mailing.")
                   + suite,
                   TitreTelecopie, boutons)
            == 1;
    }
} // namespace

// The cancel is raised only during a send, because tentatives is what lowers it: raised at rest,
// it would stop the next send instead.
bool ConfirmeInterruptionMailing()
{
    if (!confirmeInterruption()) return false;
    EtatFax& e = etatFax();
    // A send still waiting stops at its next look; the fax module stays in service.
    if (e.EnvoiEnCours) e.AnnulationFax = true;
    e.MailingEnCours = false;
    return true;
}

// The row being sent is put back to "N" while the database is still open; only then is the
// database closed and ObjetFax told to quit. With PortFax cleared, confirmeInterruption no longer
// asks about a request found in the ini file.
bool ConfirmeArretMailing()
{
    if (!confirmeInterruption()) return false;
    EtatFax& e = etatFax();
    if (!e.FaxDisponible) return true;
    e.PortFax.clear();
    // A send still waiting stops at its next look.
    if (e.EnvoiEnCours) e.AnnulationFax = true;
    // An id of 0 means that no fax of ListeFax is being sent; a resend from Erreur carries no
    // EnCours mark to take back.
    if (e.IdFaxEnCours != 0) {
        if (std::optional<dao::Recordset> rs = ligne(QStringLiteral("ListeFax"), e.IdFaxEnCours)) {
            try {
                rs->Edit();
                rs->operator()(QStringLiteral("EnCours")) = vb::Variant(QStringLiteral("N"));
                core::MajEnregistrement(*rs, true);
                rs->Close();
            } catch (const vb::Erreur&) {
            }
        }
    }
    core::FermeBase(e.BaseFax);
    if (e.ObjetFax) {
        e.ObjetFax->Quit();
        e.ObjetFax.reset();
    }
    return true;
}

} // namespace fax
