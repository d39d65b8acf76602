/*
 * Keeps a company's calendar: legal and company holidays, weekly days off and dated alarms. Ouvre
 * loads them from the company's base and from an ini file into the process's EtatCalendrier, and
 * the day tests then answer from that state without reading the tables. Dates are held there as
 * strings of codes, so a test is a substring search. The toggles change both the stored form and
 * the strings, which must stay in step. The functions that read or write the open company's tables
 * need Ouvre first.
 */
#include "dialogs/calendrier.h"

#include "core/echeances.h"
#include "core/ecran.h"
#include "core/etat.h"
#include "core/fichiers.h"
#include "core/ini.h"
#include "core/modbase.h"
#include "core/msgboite.h"
#include "core/processus.h"
#include "core/valeurs.h"
#include "platform/dao/transaction.h"
#include "platform/vb/dates.h"
#include "platform/vb/erreur.h"
#include "platform/vb/horloge.h"
#include "platform/vb/numeroserreur.h"
#include "platform/win/chemins.h"
#include "platform/win/fichiers.h"

#include <QDir>
#include <QFileInfo>
#include <optional>

namespace dialogs {

namespace {

    const QString Section = QStringLiteral("Calendrier");
    const QString CleFixes = QStringLiteral("JoursFeriesLI");
    const QString CleVariables = QStringLiteral("JoursFeriesLV");
    const QString TableForces = QStringLiteral("JFeriesForces");
    const QString TableHebdo = QStringLiteral("JFeriesHebdo");
    const QString TableAlarmes = QStringLiteral("JoursAlarmes");

    // Day and month without the year, so one entry serves every year: 14 July gives 1407.
    QString jjmm(const QDate& d) { return d.toString(QStringLiteral("ddMM")); }
    QString jjmmaaaa(const QDate& d) { return d.toString(QStringLiteral("ddMMyyyy")); }
    vb::Variant varDate(const QDate& d) { return vb::Variant(vb::depuisQDate(d)); }
    QDate qdate(const vb::Variant& v) { return vb::versQDate(vb::CDate(v)); }
    QDate aujourdhui() { return vb::versQDate(vb::CDate(core::DateSiecle(vb::Variant(vb::Date())))); }

    // The file of that name in the folder, found without regard to case; "" when none.
    QString trouveSansCasse(const QString& dossierLinux, const QString& nom)
    {
        const QDir dir(dossierLinux);
        for (const QString& f : dir.entryList(QDir::Files))
            if (f.compare(nom, Qt::CaseInsensitive) == 0) return dir.filePath(f);
        return {};
    }

    // The path of "date.mdb" in a company folder (a Windows folder, with or without its "\"),
    // copied from the data folder's master when missing; "" when there is none to copy.
    QString baseCalendrier(const QString& dossierSociete, bool copieMaitre)
    {
        const QString dossier = win::cheminLinux(dossierSociete);
        QString chemin = trouveSansCasse(dossier, FichierCalendrier);
        // An existing base is returned as it is and never overwritten by the master.
        if (!chemin.isEmpty() || !copieMaitre) return chemin;
        const QString donnees = win::cheminLinux(core::programme().RepDonnees);
        QString maitre = trouveSansCasse(donnees, FichierCalendrier);
        if (maitre.isEmpty()) {
            // A data folder that never had its master gets it from the declared structure.
            core::schema::Registre registre;
            declareStructureCalendrier(registre);
            maitre = QDir(donnees).filePath(FichierCalendrier);
            core::schema::CreeBase(maitre, *registre.base(FichierCalendrier));
        }
        chemin = QDir(dossier).filePath(QStringLiteral("date.mdb"));
        if (!QFile::copy(maitre, chemin)) return {};
        // QFile::copy carries the source's permissions over, so the copy of a read-only master
        // could not be written without this.
        QFile(chemin).setPermissions(QFile(chemin).permissions() | QFileDevice::WriteOwner);
        return chemin;
    }

    QString cheminCalendIni()
    {
        QString rep = core::programme().RepDonnees;
        while (rep.endsWith(QLatin1Char('\\')) || rep.endsWith(QLatin1Char('/'))) rep.chop(1);
        const int i = std::max(rep.lastIndexOf(QLatin1Char('\\')), rep.lastIndexOf(QLatin1Char('/')));
        if (i >= 0) rep = rep.left(i);
        return rep + QStringLiteral("\\Calend.ini");
    }

    QString litCalendIni(const QString& cle)
    {
        const EtatCalendrier& e = etatCalendrier();
        // The path is empty until Ouvre has set it; reads then give an empty text, and
        // ecritCalendIni drops its writes.
        if (e.fichierIni.isEmpty()) return {};
        QString valeur;
        core::LitProfil(Section, cle, QString(), valeur, 500, e.fichierIni);
        return valeur.trimmed();
    }

    void ecritCalendIni(const QString& cle, const QString& valeur)
    {
        const EtatCalendrier& e = etatCalendrier();
        if (e.fichierIni.isEmpty()) return;
        core::EcritProfil(Section, cle, valeur, e.fichierIni);
    }

    // Takes every occurrence of the code out of the list.
    void retire(QString& liste, const QString& code) { liste.remove(QStringLiteral("@") + code); liste.remove(code); }

    dao::Database& base()
    {
        EtatCalendrier& e = etatCalendrier();
        if (e.base.isNothing()) throw vb::Erreur(vb::ErrObjetNonDefini, QStringLiteral("Le calendrier de la société n'est pas ouvert."));
        return e.base;
    }

    dao::Recordset table(const QString& nom, const QString& index = QStringLiteral("Date"))
    {
        dao::Recordset rs = core::OuvreRecordsetTable(base(), nom, dao::dbOpenTable, index);
        // Optimistic locking: a row is locked only while it is being written, not from Edit
        // onwards, so other workstations are held up as little as possible.
        rs.setLockEdits(false);
        return rs;
    }

    bool cherche(dao::Recordset& rs, const QDate& d) { return core::ChercheCle(rs, QStringLiteral("="), { varDate(d) }); }

    // Every date of the table, "@DDMMYYYY" each, the rows kept by the filter.
    template <typename Filtre> QString listeDates(dao::Recordset& rs, Filtre garde)
    {
        QString liste;
        // MoveFirst raises an error on a recordset without rows, so an empty table leaves here.
        if (rs.Bof() && rs.Eof()) return liste;
        rs.MoveFirst();
        for (; !rs.Eof(); rs.MoveNext()) {
            const vb::Variant d = rs(QStringLiteral("Date")).Value();
            if (d.isNull() || !garde(rs)) continue;
            // 25 December 2024 is added as @25122024. The separator keeps a search from matching
            // digits that straddle two neighbouring dates.
            liste += QLatin1Char('@') + jjmmaaaa(qdate(d));
        }
        return liste;
    }

    bool ferie(dao::Recordset& rs)
    {
        // A Null flag counts as false, which in JFeriesForces makes the row a cancelled legal
        // holiday.
        const vb::Variant v = rs(QStringLiteral("Ferie")).Value();
        return !v.isNull() && vb::CBool(v);
    }
    QString texteAlarme(dao::Recordset& rs)
    {
        const vb::Variant v = rs(QStringLiteral("TexteAlarme")).Value();
        return v.isNull() ? QString() : vb::CStr(v);
    }

    bool fixe(const QDate& d) { return etatCalendrier().feriesFixes.contains(jjmm(d)); }

    // The calendar's answers to the day counts of the core services.
    class JoursCalendrier : public core::ServicesCalendrier
    {
    public:
        bool JourFerieSociete(const vb::DateVB& d) override { return EstceUnJourFerieSociete(vb::versQDate(d)); }
        bool JourFerieLegal(const vb::DateVB& d) override { return EstceUnJourFerieLegal(vb::versQDate(d)); }
        bool JourHebdo(const vb::DateVB& d) override { return EstCeUnJourHebdo(vb::Variant(d)); }
    };

    // One per process. Ouvre hands the address of jours to the core services, so the object has to
    // outlive the call; cibles at nullptr means that defaut serves the export.
    struct CrochetCalendrier
    {
        JoursCalendrier jours;
        CiblesExportCalendrier defaut;
        CiblesExportCalendrier* cibles = nullptr;
    };
    CrochetCalendrier& crochet() { return core::processus().etat<CrochetCalendrier>(); }

} // namespace

void declareStructureCalendrier(core::schema::Registre& r)
{
    using namespace core::schema;
    Table forces(TableForces, QStringLiteral("dialogs"));
    forces.champs = { champ(QStringLiteral("Date"), dao::dbDate), champ(QStringLiteral("Ferie"), dao::dbBoolean) };
    forces.index = { indexSur(QStringLiteral("Date"), QStringLiteral("Date"), true, true) };
    r.declare(FichierCalendrier, forces);
    Table hebdo(TableHebdo, QStringLiteral("dialogs"));
    hebdo.champs = { champ(QStringLiteral("Jour"), dao::dbInteger), champ(QStringLiteral("Ferie"), dao::dbBoolean) };
    hebdo.index = { indexSur(QStringLiteral("Jour"), QStringLiteral("Jour"), true, true) };
    r.declare(FichierCalendrier, hebdo);
    Table alarmes(TableAlarmes, QStringLiteral("dialogs"));
    alarmes.champs = { champ(QStringLiteral("Date"), dao::dbDate), champ(QStringLiteral("DateLue"), dao::dbDate),
        texte(QStringLiteral("TexteAlarme"), 0).videPermis() };
    // A Text field stops at 255 characters; the memo type lets an alarm be longer.
    alarmes.champs[2].type = dao::dbMemo;
    alarmes.index = { indexSur(QStringLiteral("Date"), QStringLiteral("Date"), true, true) };
    r.declare(FichierCalendrier, alarmes);
}

int IndexHebdo(int jourSemaineVb)
{
    // Turns the VB weekday, where Sunday is 1, into an index that starts on Monday: Monday 2 gives
    // 7 % 7 = 0 and Sunday 1 gives 6. Adding 5 rather than taking 2 away keeps the result from
    // going negative.
    return (jourSemaineVb + 5) % 7;
}

EtatCalendrier& etatCalendrier()
{
    return core::processus().etat<EtatCalendrier>();
}

// ---------------------------------------------------------------- day tests

bool EstceUnJourFerieLegal(const QDate& date)
{
    if (!date.isValid()) return false;
    const EtatCalendrier& e = etatCalendrier();
    const QString code = jjmmaaaa(date);
    // The cancellation wins over both lists. Movable holidays are looked up with their year, fixed
    // ones without it, while a cancellation always concerns one year only.
    return (e.feriesVariables.contains(code) || e.feriesFixes.contains(jjmm(date))) && !e.feriesAnnules.contains(code);
}

bool EstceUnJourFerieSociete(const QDate& date)
{
    return date.isValid() && etatCalendrier().feriesSociete.contains(jjmmaaaa(date));
}

bool EstCeUnJourHebdo(const vb::Variant& valeur)
{
    // Anything that is not a date answers false here, before Weekday has to convert it.
    if (valeur.isEmpty() || valeur.isNull() || !vb::IsDate(valeur)) return false;
    return etatCalendrier().hebdo[static_cast<std::size_t>(IndexHebdo(vb::Weekday(valeur)))];
}

bool EstUnJourAlarme(const QDate& date)
{
    return date.isValid() && etatCalendrier().alarmes.contains(jjmmaaaa(date));
}

bool EstUnFerieFixe(const QDate& date)
{
    return date.isValid() && fixe(date);
}

// Mode 2 gives the ISO week, mode 1 counts from the week that holds 1 January, and any other mode
// counts from the first Monday of the year.
int NumeroSemaine(const QDate& date, int mode)
{
    if (mode == 2) return date.weekNumber();
    const QDate premier(date.year(), 1, 1);
    const int decalage = premier.dayOfWeek() - 1; // Monday = 0
    // The days missing before 1 January are added so that weeks break on Mondays. In 2025 the year
    // starts on a Wednesday, so decalage is 2: 5 January gives (4 + 2) / 7 + 1 = 1 and Monday 6
    // January gives (5 + 2) / 7 + 1 = 2.
    if (mode == 1) return (date.dayOfYear() - 1 + decalage) / 7 + 1;
    // The outer modulo matters when 1 January is itself a Monday: 7 % 7 adds no day instead of a
    // whole week. For 2025, five days are added and the first Monday is the 6th.
    const QDate lundi = premier.addDays((7 - decalage) % 7);
    // Days before the first Monday belong to the last week of the year before: 3 January 2025
    // takes the number of 31 December 2024, which is 365 / 7 + 1 = 53. The recursion stops there,
    // as 31 December always falls after its year's first Monday.
    if (date < lundi) return NumeroSemaine(QDate(date.year() - 1, 12, 31), 3);
    return static_cast<int>(lundi.daysTo(date) / 7) + 1;
}

int NombreRangees(int annee, int mois)
{
    const QDate premier(annee, mois, 1);
    // Counts the blank cells before the 1st as well as the days, then rounds up to whole weeks.
    // March 2025 starts on a Saturday: 5 + 31 = 36 cells, so 6 rows; February 2021 starts on a
    // Monday: 28 cells, so 4 rows.
    const int cases = premier.dayOfWeek() - 1 + premier.daysInMonth();
    return (cases + 6) / 7;
}

// ---------------------------------------------------------------- the store

void Ouvre()
{
    EtatCalendrier& e = etatCalendrier();
    // Opening another company replaces the current one, so its base is closed first.
    if (!e.base.isNothing()) core::FermeBase(e.base);
    const QString chemin = baseCalendrier(core::dossier().RepDossier, true);
    if (chemin.isEmpty())
        throw vb::Erreur(3024, QStringLiteral("Le fichier ") + FichierCalendrier + QStringLiteral(" est introuvable."));
    e.base = dao::DBEngine().OpenDatabase(chemin);
    // Must be set before ChargeJoursFeries, which would otherwise read nothing from the ini file
    // and fall back on the default fixed holidays.
    e.fichierIni = cheminCalendIni();
    core::installeServicesCalendrier(&crochet().jours);
    ChargeJoursFeries();
    ChargeJoursHebdo();
    ChargeFeriesSociete();
    ChargeAlarmes();
}

void Ferme()
{
    // The day service stays installed in the core, but with the lists and weekly flags cleared its
    // tests answer false until the next Ouvre.
    EtatCalendrier& e = etatCalendrier();
    core::FermeBase(e.base);
    e.feriesFixes.clear();
    e.feriesVariables.clear();
    e.feriesAnnules.clear();
    e.feriesSociete.clear();
    e.alarmes.clear();
    e.hebdo = {};
}

void ChargeJoursFeries()
{
    EtatCalendrier& e = etatCalendrier();
    e.feriesFixes = litCalendIni(CleFixes);
    if (e.feriesFixes.isEmpty()) e.feriesFixes = FeriesFixesDefaut;
    e.feriesVariables = litCalendIni(CleVariables);
    dao::Recordset rs = table(TableForces);
    // JFeriesForces holds two kinds of rows: Ferie false cancels a legal holiday for this company,
    // Ferie true adds a company holiday. ChargeFeriesSociete reads the other half.
    e.feriesAnnules = listeDates(rs, [](dao::Recordset& r) { return !ferie(r); });
    core::FermeRecordset(rs);
}

void ChargeFeriesSociete()
{
    dao::Recordset rs = table(TableForces);
    etatCalendrier().feriesSociete
        = listeDates(rs, [](dao::Recordset& r) { return ferie(r); });
    core::FermeRecordset(rs);
}

void ChargeAlarmes()
{
    dao::Recordset rs = table(TableAlarmes);
    etatCalendrier().alarmes = listeDates(rs, [](dao::Recordset&) { return true; });
    core::FermeRecordset(rs);
}

void ChargeJoursHebdo()
{
    EtatCalendrier& e = etatCalendrier();
    dao::Recordset rs = table(TableHebdo, QStringLiteral("Jour"));
    // The search comes first because ferie reads the current row, and there is none after a failed
    // search. A weekday without a row counts as not off.
    for (int jour = 0; jour < 7; ++jour)
        e.hebdo[static_cast<std::size_t>(jour)] = core::ChercheCle(rs, QStringLiteral("="), { vb::Variant(jour) })
            && ferie(rs);
    core::FermeRecordset(rs);
}

void SauveJoursHebdo()
{
    const EtatCalendrier& e = etatCalendrier();
    dao::Recordset rs = table(TableHebdo, QStringLiteral("Jour"));
    for (int jour = 0; jour < 7; ++jour) {
        // Each weekday keeps a single row: the existing one is changed, and one is added only when
        // missing, as in a new base.
        if (core::ChercheCle(rs, QStringLiteral("="), { vb::Variant(jour) })) {
            rs.Edit();
        } else {
            rs.AddNew();
            rs(QStringLiteral("Jour")).setValue(vb::Variant(jour));
        }
        rs(QStringLiteral("Ferie")).setValue(vb::Variant(e.hebdo[static_cast<std::size_t>(jour)]));
        core::MajEnregistrement(rs);
    }
    core::FermeRecordset(rs);
}

bool BasculeFerieLegal(const QDate& date)
{
    EtatCalendrier& e = etatCalendrier();
    const QString code = jjmmaaaa(date);
    if (fixe(date)) {
        // A fixed holiday is cancelled, or given back, for this company only.
        dao::Recordset rs = table(TableForces);
        // The row itself is the switch: no row means the fixed holiday is in force, so one is
        // added to cancel it; a row found means it was cancelled, and deleting it restores the
        // holiday.
        if (!cherche(rs, date)) {
            e.feriesAnnules += QLatin1Char('@') + code;
            rs.AddNew();
            rs(QStringLiteral("Date")).setValue(varDate(date));
            rs(QStringLiteral("Ferie")).setValue(vb::Variant(false));
            core::MajEnregistrement(rs);
        } else {
            retire(e.feriesAnnules, code);
            core::SupprimeEnregistrement(rs);
        }
        core::FermeRecordset(rs);
    } else {
        // Movable holidays live in the shared ini file, so unlike the cancellation above, this
        // change reaches the other companies of the data folder too.
        if (e.feriesVariables.contains(code)) {
            retire(e.feriesVariables, code);
        } else {
            e.feriesVariables += QLatin1Char('@') + code;
            // A date must not stay in both lists. As the company holiday has its row, this call
            // takes the deleting branch of BasculeFerieSociete, which leaves feriesVariables
            // alone, so the date just added is kept.
            if (EstceUnJourFerieSociete(date)) BasculeFerieSociete(date);
        }
        ecritCalendIni(CleVariables, e.feriesVariables);
    }
    // The answer is the state after the toggle, not whether something was changed.
    return EstceUnJourFerieLegal(date);
}

bool BasculeFerieSociete(const QDate& date)
{
    EtatCalendrier& e = etatCalendrier();
    // A fixed holiday is left alone: its row in JFeriesForces, if there is one, means a
    // cancellation, and the toggle below would delete it or add one with the opposite meaning.
    if (fixe(date)) return EstceUnJourFerieSociete(date);
    const QString code = jjmmaaaa(date);
    const bool variable = e.feriesVariables.contains(code);
    dao::Recordset rs = table(TableForces);
    if (!cherche(rs, date)) {
        // A date is never both: the company holiday takes the movable one away.
        rs.AddNew();
        rs(QStringLiteral("Date")).setValue(varDate(date));
        rs(QStringLiteral("Ferie")).setValue(vb::Variant(true));
        core::MajEnregistrement(rs);
        e.feriesSociete += QLatin1Char('@') + code;
        if (variable) {
            retire(e.feriesVariables, code);
            // The list is saved at once, since the ini file is what ChargeJoursFeries reads at the
            // next opening.
            ecritCalendIni(CleVariables, e.feriesVariables);
        }
    } else {
        core::SupprimeEnregistrement(rs);
        retire(e.feriesSociete, code);
    }
    core::FermeRecordset(rs);
    return EstceUnJourFerieSociete(date);
}

QString LitAlarme(const QDate& date)
{
    dao::Recordset rs = table(TableAlarmes);
    QString texte;
    if (cherche(rs, date)) texte = texteAlarme(rs);
    core::FermeRecordset(rs);
    return texte;
}

void SauveAlarme(const QDate& date, const QString& texteSaisi)
{
    const QString texte = texteSaisi.trimmed();
    QString reste = texte;
    reste.remove(QLatin1Char('\r')).remove(QLatin1Char('\n'));
    dao::Recordset rs = table(TableAlarmes);
    // A blank text deletes the alarm, so clearing the field is the way to remove one.
    if (reste.isEmpty()) {
        if (cherche(rs, date)) core::SupprimeEnregistrement(rs);
    } else {
        if (cherche(rs, date)) {
            rs.Edit();
        } else {
            rs.AddNew();
            rs(QStringLiteral("Date")).setValue(varDate(date));
        }
        // Saving makes the alarm unread again, even if it had been shown, so AfficheAlarmes
        // neither skips nor deletes it the next time its date is reached.
        rs(QStringLiteral("DateLue")).setValue(vb::Variant(vb::Null));
        rs(QStringLiteral("TexteAlarme")).setValue(vb::Variant(texte));
        core::MajEnregistrement(rs);
    }
    core::FermeRecordset(rs);
    ChargeAlarmes();
}

QString MessageAlarme(const QString& texte)
{
    QStringList lignes;
    // Cuts every 80 characters without regard to words: 170 characters give pieces of 80, 80 and
    // 10. An empty text leaves only the prefix.
    for (qsizetype i = 0; i < texte.size(); i += 80) lignes << texte.mid(i, 80);
    return QStringLiteral("i#") + lignes.join(QLatin1Char('@'));
}

// Shows the alarms due today or earlier, the most recent first, and clears out those already read
// on an earlier day.
void AfficheAlarmes()
{
    EtatCalendrier& e = etatCalendrier();
    if (e.alarmes.isEmpty() || e.base.isNothing()) return;
    const QDate jour = aujourdhui();
    dao::Recordset rs = table(TableAlarmes);
    // Lands on the last alarm dated today or before; the loop then walks back in time from there.
    // Without such a row there is nothing to show.
    if (!core::ChercheCle(rs, QStringLiteral("<="), { varDate(jour) })) {
        core::FermeRecordset(rs);
        return;
    }
    struct Alarme
    {
        QDate date;
        QString texte;
    };
    // An alarm waits here for one turn, because its buttons depend on what follows: it gets
    // Suivant and Quitter if the loop reaches another row, and the plain box after the loop
    // otherwise.
    std::optional<Alarme> attente;
    auto montre = [](const Alarme& a, const QString& boutons) {
        return core::MsgBoite(MessageAlarme(a.texte),
            QStringLiteral("Alarme du ") + a.date.toString(QStringLiteral("dd/MM/yy")), boutons);
    };
    for (; !rs.Bof(); rs.MovePrevious()) {
        const QDate date = qdate(rs(QStringLiteral("Date")).Value());
        if (date > jour) break;
        if (attente) {
            // Answer 2 is the second button, Quitter. The loop stops before the current row is
            // touched, so older unread alarms keep their empty DateLue and come back at the next
            // call.
            if (montre(*attente, QStringLiteral("+-&Suivant;&Quitter")) == 2) {
                attente.reset();
                break;
            }
            attente.reset();
        }
        const vb::Variant lue = rs(QStringLiteral("DateLue")).Value();
        const Alarme a { date, texteAlarme(rs) };
        // An unread alarm is queued and stamped with today's date. One stamped today is shown
        // again, and one stamped earlier is deleted without being shown: an alarm for the 3rd
        // first seen on the 5th comes back all through the 5th and goes at the first call from the
        // 6th on.
        if (lue.isNull() || lue.isEmpty()) {
            attente = a;
            rs.Edit();
            rs(QStringLiteral("DateLue")).setValue(varDate(jour));
            core::MajEnregistrement(rs);
        } else if (qdate(lue) < jour) {
            core::SupprimeEnregistrement(rs);
        } else {
            attente = a;
        }
    }
    core::FermeRecordset(rs);
    if (attente) montre(*attente, QString());
    // Rows may have been deleted above, so the list behind EstUnJourAlarme is read again.
    ChargeAlarmes();
}

QString InformationsPeriode(const QDate& du, const QDate& au)
{
    // A reference into the shared state: JourChome is read from it as a setting, and the counts
    // are left there for other readers besides going into the text.
    TypePeriodeCalendrier& p = etatCalendrier().PeriodeCalendrier;
    // The two dates may come in either order.
    const QDate debut = std::min(du, au), fin = std::max(du, au);
    core::TypeComptageJours c;
    c.DateDu = varDate(debut);
    c.DateAu = varDate(fin);
    c.JourExclu = p.JourChome;
    core::CompteJoursPeriode(c);
    p.NbJours = c.NbJours;
    p.NbOuvrables = c.NbOuvrables;
    p.NbOuvres = c.NbOuvres;
    p.NbChomes = c.NbChomes;
    p.DernierOuvre = c.DernierOuvre;
    p.DernierOuvrable = c.DernierOuvrable;
    p.DernierChome = c.DernierChome;
    auto nombre = [](int n, const QString& aucun, const QString& un, const QString& plusieurs) -> QString {
        if (n == 0) return aucun;
        if (n == 1) return un;
        return QString::number(n) + plusieurs;
    };
    auto date = [](const vb::Variant& v) -> QString {
        if (v.isEmpty() || v.isNull()) return QStringLiteral(" --");
        return qdate(v).toString(QStringLiteral("dd/MM/yy"));
    };
    const QString fd = QStringLiteral("dd/MM/yyyy");
    QStringList l;
    l << QStringLiteral("i#Informations sur la période du ") + debut.toString(fd) + QStringLiteral(" au  ")
            + fin.toString(fd) + QLatin1Char('\r');
    // The items are joined by carriage returns, so the extra one at the end of some of them leaves
    // a blank line between the blocks.
    l << QStringLiteral(" Nombre de jours : ") + QString::number(p.NbJours);
    l << nombre(p.NbOuvrables, QStringLiteral("Aucun jour ouvrable "), QStringLiteral("1 jour ouvrable "),
        QStringLiteral(" jours ouvrables "));
    l << nombre(p.NbOuvres, QStringLiteral("Aucun jour ouvré"), QStringLiteral("1 jour ouvré"), QStringLiteral(" jours ouvrés"));
    l << nombre(p.NbChomes, QStringLiteral("Aucun jour chômé"), QStringLiteral("1 jour chômé"), QStringLiteral(" jours chômés"))
            + QLatin1Char('\r');
    l << QStringLiteral(" Dernier jour ouvré : ") + date(p.DernierOuvre);
    l << QStringLiteral(" Dernier jour ouvrable : ") + date(p.DernierOuvrable);
    l << QStringLiteral(" Dernier jour non travaillé : ") + date(p.DernierChome);
    return l.join(QLatin1Char('\r'));
}

// ---------------------------------------------------------------- export

void installeCiblesExport(CiblesExportCalendrier* cibles)
{
    // Only the pointer is kept, so the caller's object must live as long as it is installed;
    // nullptr brings the default back.
    crochet().cibles = cibles;
}

QStringList SocietesExport()
{
    return core::EntreesDossiers(true);
}

BilanExport ExporteCalendrier(const QStringList& codes)
{
    CrochetCalendrier& c = crochet();
    CiblesExportCalendrier& cibles = c.cibles ? *c.cibles : c.defaut;
    const EtatCalendrier& e = etatCalendrier();
    BilanExport bilan;
    // The rows to copy, read once from the open company.
    QList<QList<vb::Variant>> lignes;
    {
        dao::Recordset rs = table(TableForces);
        if (!(rs.Bof() && rs.Eof())) {
            rs.MoveFirst();
            for (; !rs.Eof(); rs.MoveNext()) {
                QList<vb::Variant> ligne;
                const dao::Fields champs = rs.fields();
                // Values are kept by field position and written back the same way, which relies on
                // the target table having its fields in the same order.
                for (int i = 0; i < champs.Count(); ++i) ligne << champs(i).Value();
                lignes << ligne;
            }
        }
        core::FermeRecordset(rs);
    }
    const QString donnees = core::AvecAntislash(core::programme().RepDonnees);
    for (const QString& brut : codes) {
        // Takes the code from the head of a list entry: at most 8 characters, cut at the first
        // tab, so "ABC", a tab and a name give ABC.
        const QString code = brut.left(8).section(u'\t', 0, 0).trimmed();
        if (code.isEmpty()) continue;
        if (!cibles.Autorisee(code)) {
            bilan.refusees << code;
            continue;
        }
        // Asked only once access is granted. From here on the company is reserved, and the path
        // below must reach Libere whether the copy works or fails with a vb::Erreur.
        if (!cibles.Reserve(code)) {
            bilan.occupees << code;
            continue;
        }
        // The whole target, or nothing of it.
        dao::Workspace espace = dao::DBEngine().CreateWorkspace(QStringLiteral("ExportCalendrier"));
        dao::Database cible;
        try {
            // A target that has no calendar yet receives a copy of the master first; that copy is
            // made outside the transaction and stays even if the export then fails.
            const QString chemin = baseCalendrier(donnees + code, true);
            if (chemin.isEmpty()) throw vb::Erreur(3024, FichierCalendrier);
            cible = espace.OpenDatabase(chemin);
            dao::Transaction transaction(espace);
            cible.Execute(QStringLiteral("Delete * From JFeriesForces"), dao::dbFailOnError);
            cible.Execute(QStringLiteral("Delete * From JFeriesHebdo"), dao::dbFailOnError);
            dao::Recordset hebdo = cible.OpenRecordset(TableHebdo, dao::dbOpenTable);
            for (int jour = 0; jour < 7; ++jour) {
                hebdo.AddNew();
                hebdo(QStringLiteral("Jour")).setValue(vb::Variant(jour));
                // The weekly days come from memory, not from the open company's table, so changes
                // not yet saved by SauveJoursHebdo are exported too.
                hebdo(QStringLiteral("Ferie")).setValue(vb::Variant(e.hebdo[static_cast<std::size_t>(jour)]));
                hebdo.Update();
            }
            hebdo.Close();
            dao::Recordset forces = cible.OpenRecordset(TableForces, dao::dbOpenTable);
            for (const QList<vb::Variant>& ligne : lignes) {
                forces.AddNew();
                for (int i = 0; i < ligne.size(); ++i) forces(i).setValue(ligne.at(i));
                forces.Update();
            }
            forces.Close();
            // Until this commit, leaving the block by an error undoes the two deletions as well,
            // so the target keeps its former calendar. The code joins exportees only afterwards.
            transaction.valide();
            bilan.exportees << code;
        } catch (const vb::Erreur&) {
            // The target's transaction was rolled back on leaving the block.
            bilan.echecs << code;
        }
        if (!cible.isNothing()) cible.Close();
        espace.Close();
        cibles.Libere(code);
    }
    QStringList lignesBilan;
    if (!bilan.refusees.isEmpty())
        lignesBilan << QStringLiteral("Droit d'accès refusé : ") + bilan.refusees.join(QStringLiteral(", "));
    if (!bilan.occupees.isEmpty())
        lignesBilan << QStringLiteral("Utilisées sur un autre poste : ") + bilan.occupees.join(QStringLiteral(", "));
    if (!bilan.echecs.isEmpty())
        lignesBilan << QStringLiteral("Écriture impossible : ") + bilan.echecs.join(QStringLiteral(", "));
    // A complete export stays silent; the message appears only when at least one company was left
    // out, grouped by reason.
    if (!lignesBilan.isEmpty())
        core::MsgBoite(QStringLiteral("!#Le calendrier n'a pas été exporté vers ces sociétés :@@") + lignesBilan.join(QLatin1Char('@')),
            QStringLiteral("Copie"));
    return bilan;
}

} // namespace dialogs
