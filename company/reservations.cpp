/*
 * Builds the keys and conflict patterns for claims between workstations, passes them to the task
 * registry and turns a conflicting entry into a French sentence. An empty answer from the registry
 * means the claim is now held; otherwise the answer is the entry in the way. Callers then get a
 * warning text, a message box or the wait window, which tries the registry again through a small
 * adapter. Settings such as TacheIgnoree live in the shared registry object and affect the next
 * reservation, so they are set just before it and cleared after it. Claims that succeed stay
 * registered until their holder removes them.
 */
#include "company/reservations.h"
#include "core/processus.h"

#include "company/postepropre.h"
#include "company/taches.h"
#include "core/etat.h"
#include "core/gereerreur.h"
#include "core/modbase.h"
#include "core/msgboite.h"
#include "core/statut.h"
#include "core/servicesecran.h"
#include "dialogs/attente.h"
#include "platform/dao/dao.h"
#include "platform/vb/erreur.h"
#include "platform/vb/variant.h"

#include <QRegularExpression>

namespace company {

namespace {

    // A pattern containing "{" gets only a closing "=", so it covers the whole option: "{83"
    // becomes "{83=". Others get the value: "14" with 401000 becomes "14=401000". Tabs separate
    // the patterns.
    QString motifsRelatifs(const QString& valeur, const QStringList& relatives)
    {
        QStringList motifs;
        for (const QString& m : relatives)
            motifs << (m.contains(QLatin1Char('{')) ? QString(m + QLatin1Char('='))
                                                    : QString(m + QLatin1Char('=') + valeur));
        return motifs.join(QLatin1Char('\t'));
    }

    // The empty cases are handled apart so that no stray tab adds an empty pattern to the list.
    QString jointMotifs(const QString& a, const QString& b)
    {
        if (a.isEmpty()) return b;
        if (b.isEmpty()) return a;
        return a + QLatin1Char('\t') + b;
    }

    // The programs of the range that reach a company through the automation server, by the prefix
    // they give their connection.
    QString produitDuPrefixe(const QString& prefixe)
    {
        // Other prefixes just lose their final underscore: "ABCD_" gives "ABCD".
        if (prefixe.compare(QLatin1String("COMP_"), Qt::CaseInsensitive) == 0)
            return QStringLiteral("Vurezo");
        return prefixe.left(prefixe.size() - 1);
    }

    // The wait window asks the main program's registry.
    class ReservationRegistre : public dialogs::ReservationAttendue
    {
    public:
        QString ReserveTache(const QString& tache, const QString& conflits) override
        {
            return registre().ReserveTache(tache, conflits);
        }
    };
    // The wait window receives a pointer to this object, which has no state and can serve every
    // wait.
    ReservationRegistre g_reservationRegistre;

    // Runs the wait window over a conflict until it closes; its outcome.
    bool attendDansFrmWait(const QString& tache, const QString& motifs, const QString& conflit,
        const QString& legende, QChar sautDeLigne, bool modal, double delaiMaxi)
    {
        // Nothing to wait for while the task file cannot be used: the user was told already.
        if (conflit == EntreeIndisponible()) return false;
        dialogs::AttenteReservation attente;
        attente.tache = tache;
        attente.conflits = motifs;
        // Descriptions use "@" for line breaks, a message-box convention; the wait window gets the
        // character its caller chose instead.
        attente.bloquant = DescriptionTache(conflit).replace(QLatin1Char('@'), sautDeLigne);
        attente.legende = legende;
        attente.delaiMaxi = delaiMaxi;
        attente.reservation = &g_reservationRegistre;
        // A window that cannot be opened counts as a wait given up, so the caller does not take
        // the task as reserved.
        if (!core::ecran().OuvreFenetre(attente, modal ? core::OuvertureModale : core::OuvertureNonModale))
            return false;
        return attente.issue;
    }

} // namespace

// The handles are declared outside the try block so that the closing code runs after a read error
// too. A failure while closing is swallowed and the name already found is still returned.
QString ServicesReservations::NomTache(const QString& codeOption)
{
    const QString code = codeOption.trimmed();
    if (code.isEmpty()) return {};
    dao::Database db;
    dao::Recordset rs;
    QString nom;
    try {
        // Opened shared and read-only, so the lookup does not lock the catalogue for other
        // workstations.
        db = dao::DBEngine().OpenDatabase(
            core::programme().RepDonnees + QStringLiteral("VUREZO.mdb"), false, true);
        rs = core::OuvreRecordsetTable(db, QStringLiteral("SysGroupe"));
        // The catalogue holds a few hundred options: read through, whatever the type of "Code".
        for (; !rs.Eof(); rs.MoveNext()) {
            if (vb::CStr(core::ValeurChamp(rs, QStringLiteral("Code"))).trimmed() == code) {
                nom = vb::CStr(core::ValeurChamp(rs, QStringLiteral("Libelle")));
                break;
            }
        }
    } catch (const vb::Erreur&) {
        // Without the catalogue the description names the option by its number.
    }
    // The recordset is closed before the database it belongs to.
    core::FermeRecordset(rs);
    if (!db.isNothing()) {
        try {
            db.Close();
        } catch (const vb::Erreur&) {
        }
    }
    return nom;
}

ServicesReservations& servicesReservations()
{
    return core::ServiceOuDefaut<ServicesReservations>();
}
void installeServicesReservations(ServicesReservations* services)
{
    core::processus().enregistre(services);
}

ControleDroits& controleDroits()
{
    return core::processus().etat<ControleDroits>();
}

// The sentence is put together in steps: the task name, then the company if it is a different one,
// then the holder. The holder is tested in a fixed order: automation connection, this workstation,
// named workstation, unnamed one.
QString DescriptionTache(const QString& entree, bool parPoste)
{
    if (entree == EntreeIndisponible())
        return QStringLiteral(
            "Traitement non autorisé pour l'instant.@Le fichier des tâches partagé est inaccessible");
    const TacheDecodee d = DecodeTache(entree);
    // "14=401000" splits into option 14 and value 401000. The value is everything after the first
    // "=", so it may contain that sign itself. For an exclusive option such as "X 4", the prefix
    // is dropped before the name lookup.
    QString option = d.Tache.section(QLatin1Char('='), 0, 0);
    const QString valeur
        = d.Tache.contains(QLatin1Char('=')) ? d.Tache.section(QLatin1Char('='), 1) : QString();
    if (option.startsWith(QLatin1String("X "))) option = option.mid(2);
    QString nom = servicesReservations().NomTache(option);
    if (nom.isEmpty()) nom = QStringLiteral("option ") + option;
    if (!valeur.isEmpty()) nom += QStringLiteral(" : ") + valeur;

    // The company is named when it is not the one this workstation works on, inside the sentence.
    const QString societe = d.Societe.trimmed();
    // Case and outer spaces are ignored in the comparison, so the same company spelled differently
    // is not named.
    const QString surSociete
        = societe.isEmpty() || societe.compare(registre().partieSociete().trimmed(), Qt::CaseInsensitive) == 0
        ? QString()
        : QStringLiteral(" sur la société ") + societe;

    QString texte = parPoste ? QString() : QStringLiteral("Traitement non autorisé pour l'instant.@");
    texte += QStringLiteral("Travail en cours (") + nom + QLatin1Char(')');
    static const QRegularExpression connexion(QStringLiteral("^(.{4}_)(.*)$"));
    const QRegularExpressionMatch m = connexion.match(d.Identifiant);
    // An identifier made of four characters, an underscore and a user name marks a connection:
    // "COMP_POSTE2" gives the prefix "COMP_" and the user "POSTE2". This test must come first, or
    // such an identifier would be shown as a workstation name.
    if (m.hasMatch()) {
        const QString produit = produitDuPrefixe(m.captured(1));
        texte += surSociete + QStringLiteral("@L'utilisateur ") + m.captured(2)
            + QStringLiteral(" du produit ") + produit
            + QStringLiteral("@est connecté à la Zavovuzuziro. Si vous désirez@utiliser cette option, tous "
                             "les utilisateurs@")
            + QStringLiteral("doivent quitter le logiciel ") + produit;
    } else if (!d.Lettre.isEmpty() && d.Lettre == registre().LettrePoste()) {
        texte += QStringLiteral(" sur votre poste") + surSociete + QLatin1Char('.');
    } else if (!d.Identifiant.isEmpty()) {
        texte += (parPoste ? QStringLiteral("@par le poste '") : QStringLiteral(" sur le poste '"))
            + d.Identifiant + QLatin1Char('\'') + surSociete;
    } else {
        texte += QStringLiteral(" sur un autre poste") + surSociete + QLatin1Char('.');
    }
    return texte;
}

QString VerrouEnregistrement(int option, const QString& valeur, const QStringList& relatives, bool sansCle)
{
    RegistreTaches& r = registre();
    QString message;
    try {
        // Nothing is registered in this case, yet the caller gets the same "" as for a
        // reservation.
        if (controleDroits().SansControleDroits) return {};
        const QString cle = QString::number(option) + QLatin1Char('=') + valeur;
        // `sansCle` takes the record's own key out of the patterns only; the key is still what
        // gets registered below.
        const QString motifs = jointMotifs(sansCle ? QString() : cle, motifsRelatifs(valeur, relatives));
        // A value the caller set beforehand is kept; the default goes in only when there is none.
        if (r.TacheIgnoree.isEmpty()) r.TacheIgnoree = QStringLiteral("-1");
        const QString conflit = r.ReserveTache(cle, motifs);
        if (!conflit.isEmpty()) {
            message = DescriptionTache(conflit, true);
            if (!message.startsWith(QLatin1Char('!'))) message.prepend(QStringLiteral("!#"));
        }
    } catch (const vb::Erreur& e) {
        core::GereErreur(core::programme().TitreApplication + QStringLiteral(" - Droits (ATP)"), e.numero(),
            e.description());
        // The error has gone to GereErreur, so no partly built warning is returned as well.
        message.clear();
    }
    // Both settings hold for one reservation. They are reset after a success, a conflict or a
    // caught error, so that they do not leak into the next call.
    r.TacheIgnoree.clear();
    r.IgnorePostePropre = false;
    return message;
}

bool VerrouEnregistrementAttente(
    int option, const QString& valeur, const QString& legende, const QStringList& relatives)
{
    return VerrouEnregistrementsAttente(option, { valeur }, { legende }, relatives).value(0);
}

// Free records are reserved at once, even when they come after one the user gives up. With A free,
// B held and given up, C held and D free, the result is true, false, false, true. The caller must
// release those marked true if it does not go on.
QList<bool> VerrouEnregistrementsAttente(
    int option, const QStringList& valeurs, const QStringList& legendes, const QStringList& relatives)
{
    QList<std::pair<QString, QString>> demandes;
    for (const QString& valeur : valeurs) {
        const QString cle = QString::number(option) + QLatin1Char('=') + valeur;
        demandes.append({ cle, jointMotifs(cle, motifsRelatifs(valeur, relatives)) });
    }
    // The answers are read by position, so entry i must belong to request i.
    const QStringList conflits = registre().ReserveTaches(demandes);
    QList<bool> tenus;
    bool abandon = false;
    for (qsizetype i = 0; i < demandes.size(); ++i) {
        const QString& conflit = conflits.at(i);
        if (conflit.isEmpty()) {
            tenus << true;
            continue;
        }
        // The short circuit keeps further wait windows from opening once one was given up. A
        // legend missing from the list is simply empty.
        abandon = abandon
            || !attendDansFrmWait(demandes.at(i).first, demandes.at(i).second, conflit, legendes.value(i),
                QLatin1Char('\n'), false, 0);
        tenus << !abandon;
    }
    return tenus;
}

QString ReserveSocieteLibre(int option, bool autresPostes)
{
    RegistreTaches& r = registre();
    // Unlike VerrouEnregistrement, this replaces whatever the caller had set.
    r.TacheIgnoree = QStringLiteral("-1");
    QString conflit;
    {
        // The inner block limits the guard's life to the reservation call, so the choice about
        // this workstation's own entries does not outlast it.
        const PostePropreIgnore postePropre(autresPostes, r);
        // The pattern "{" names no option, so it is not limited to the records of one option as
        // "{83" is.
        conflit = r.ReserveTache(QStringLiteral("X ") + QString::number(option), QStringLiteral("{"));
    }
    r.TacheIgnoree.clear();
    return conflit;
}

// On true the exclusive entry is registered and the caller must end it with LibereOptionExclusive
// for the same option.
bool VerifSocieteLibre(int option, bool autresPostes)
{
    const QString conflit = ReserveSocieteLibre(option, autresPostes);
    if (conflit.isEmpty()) return true;
    QString description = DescriptionTache(conflit);
    // Only some forms of the description end with a full stop, so one is added where needed.
    if (!description.endsWith(QLatin1Char('.'))) description += QLatin1Char('.');
    core::MsgBoite(
        QStringLiteral("!#Vous ne pouvez pas lancer cette option tant que@la société est utilisée !@@")
            + description,
        QStringLiteral("Accès refusé"), QString());
    return false;
}

void LibereOptionExclusive(int option)
{
    // The key must be spelled exactly as ReserveSocieteLibre registers it, or the entry would stay
    // and keep blocking.
    registre().EnleveTache(QStringLiteral("X ") + QString::number(option));
}

// True means the task is registered under `tache`, whether at once or after a wait, so the caller
// has to remove it when the work is done.
bool AttendFinTache(const QString& tache, const QString& conflits, const QString& legende, double delaiMaxi)
{
    const QString conflit = registre().ReserveTache(tache, conflits);
    if (conflit.isEmpty()) return true;
    // Pointer and status text are saved only once a wait is needed, and put back whatever its
    // outcome. Under the automation server the status text is neither read nor written.
    const int pointeur = core::ecran().PointeurSouris();
    const bool serveur = core::programme().ServeurAutomation;
    const QString statut = serveur ? QString() : core::TexteStatut();
    const bool issue
        = attendDansFrmWait(tache, conflits, conflit, legende, QLatin1Char(' '), true, delaiMaxi);
    core::ecran().PointeurSouris(pointeur);
    if (!serveur) core::AfficheStatut(statut);
    return issue;
}

} // namespace company
