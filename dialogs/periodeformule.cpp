/*
 * Turns a typed period formula into a start and an end date, and stores named formulas by group.
 * The check and the evaluation both take the text apart with decompose and read it with unite and
 * nombre, so they agree on sign, count and unit. The storage functions keep no state between
 * calls: each opens SysSaisie on the index its search needs and closes it again.
 */
#include "dialogs/periodeformule.h"

#include "core/divers.h"
#include "platform/vb/dates.h"

#include <limits>
#include <optional>

namespace dialogs {

namespace {

    enum class Unite { Jours, Semaines, Mois, Annees, Vide, Predefinie };

    // Expects text already upper-cased and trimmed, as decompose leaves it. A word that matches no
    // unit, the empty one included, counts as the name of a predefined period and is looked up
    // later by core::DatesPeriode.
    Unite unite(const QString& u)
    {
        if (u == QLatin1String("JOUR") || u == QLatin1String("JOURS") || u == QLatin1String("J")) return Unite::Jours;
        if (u == QLatin1String("SEMAINE") || u == QLatin1String("SEMAINES") || u == QLatin1String("S"))
            return Unite::Semaines;
        if (u == QLatin1String("MOIS") || u == QLatin1String("M")) return Unite::Mois;
        if (u == QLatin1String("ANNEE") || u == QLatin1String("ANNEES") || u == QLatin1String("A")) return Unite::Annees;
        if (u == QLatin1String("VIDE") || u == QLatin1String("V")) return Unite::Vide;
        return Unite::Predefinie;
    }

    // A formula taken apart, as both the check and the evaluation read it.
    struct Decomposition
    {
        QString avantSigne; // what stands before the sign ("" when only blanks)
        QChar signe; // '+', '-' or none
        QString chiffres;
        QString unite;
        QString reste; // after the first ","
        bool complet = false;
    };

    Decomposition decompose(const QString& formule)
    {
        Decomposition d;
        QString f = formule.toUpper();
        // The added comma guarantees that indexOf finds one and lets the same comparison serve
        // with or without a typed final comma: "ANNEE,C" becomes "ANNEE,C,", with "C," in reste,
        // while plain "ANNEE" leaves reste empty.
        if (!f.endsWith(QLatin1Char(','))) f += QLatin1Char(',');
        const qsizetype virgule = f.indexOf(QLatin1Char(','));
        const QString principal = f.left(virgule);
        d.reste = f.mid(virgule + 1);
        d.complet = d.reste == QLatin1String("C,") || d.reste == QLatin1String("COMPLET,");
        // A plus sign wins over a minus wherever it stands: "-1+2 J" splits at the plus, leaving
        // "-1" in avantSigne for VerifieFormule to refuse.
        qsizetype s = principal.indexOf(QLatin1Char('+'));
        if (s < 0) s = principal.indexOf(QLatin1Char('-'));
        QString suite = principal;
        if (s >= 0) {
            d.avantSigne = principal.left(s).trimmed();
            d.signe = principal.at(s);
            suite = principal.mid(s + 1);
        }
        // isDigit alone also accepts the digits of other scripts, hence the ASCII bound. "-15
        // JOURS" gives the sign '-', "15" in chiffres and "JOURS" in unite.
        qsizetype n = 0;
        while (n < suite.size() && suite.at(n).isDigit() && suite.at(n).unicode() < 128) ++n;
        d.chiffres = suite.left(n);
        d.unite = suite.mid(n).trimmed();
        return d;
    }

    // The count with its sign; nullopt when it does not fit 16 bits.
    std::optional<int> nombre(const Decomposition& d)
    {
        if (d.chiffres.isEmpty()) return 1;
        // Six digits at most keep toInt within int, so the 16-bit bounds below are tested on a
        // true value: 32767 and -32768 pass, 32768 gives nullopt.
        if (d.chiffres.size() > 6) return std::nullopt;
        const int n = d.chiffres.toInt() * (d.signe == QLatin1Char('-') ? -1 : 1);
        if (n < std::numeric_limits<qint16>::min() || n > std::numeric_limits<qint16>::max()) return std::nullopt;
        return n;
    }

    bool predefinieConnue(const QString& nom)
    {
        QString code = nom;
        int type = 0;
        vb::Variant du, au;
        return core::DatesPeriode(code, type, du, au, nullptr, true);
    }

    // Qt brings a month or year move back to the last day of a shorter month: 31 January plus one
    // month is 28 or 29 February.
    QDate deplace(const QDate& t, Unite u, int n)
    {
        switch (u) {
        case Unite::Jours:
            return t.addDays(n);
        case Unite::Semaines:
            return t.addDays(7LL * n);
        case Unite::Mois:
            return t.addMonths(n);
        case Unite::Annees:
            return t.addYears(n);
        default:
            return t;
        }
    }

    vb::Variant varDate(const QDate& d) { return vb::Variant(vb::depuisQDate(d)); }

} // namespace

VerificationFormule VerifieFormule(const QString& formule)
{
    const QString incorrecte = QStringLiteral("!#La formule de calcul des dates est incorrecte.");
    const Decomposition d = decompose(formule);
    if (!d.reste.isEmpty() && !d.complet)
        return { false, QStringLiteral("!#Modifiez ") + d.reste + QStringLiteral("@Après le séparateur '") + QLatin1Char(',')
                + QStringLiteral("' seule l 'indication 'COMPLET' ou 'C' peut être ajoutée.") };
    if (!d.signe.isNull() && !d.avantSigne.isEmpty())
        return { false, incorrecte
                + QStringLiteral("@Elle doit commencer par le nombre de périodes (-15 Jours,@ +1 Mois) ; ou être égale "
                                 "au nom d'une période prédéfinie.@@Vérifiez :")
                + d.avantSigne };
    if (!nombre(d)) return { false, incorrecte };
    const Unite u = unite(d.unite);
    if (u == Unite::Predefinie && !predefinieConnue(d.unite)) return { false, QString() };
    // A predefined name reaching this point is known, since unknown ones were refused just above;
    // followed by ",C" it gets the longer message, while "2 S,C" gets the short one.
    if (d.complet && u != Unite::Mois && u != Unite::Annees) {
        QString message = QStringLiteral("!#Seul le calcul en mois ou en année peut être déclaré comme 'complet'.");
        if (u == Unite::Predefinie) message += QStringLiteral("@Il ne peut être ajouté à une période prédéfinie.");
        return { false, message };
    }
    return { true, QString() };
}

ControleDefinitionResultat ControleDefinition(const QString& nom, QString& formule, const QString& legende)
{
    if (nom.trimmed().isEmpty()) return { false, QStringLiteral("!#Vous devez saisir un nom de paramètrage."), legende };
    QString f = formule.trimmed();
    while (f.endsWith(QLatin1String("\r\n"))) f = f.chopped(2).trimmed();
    // Written back before the empty test, so a formula of blanks comes back empty; a missing name
    // returns earlier and leaves the caller's text as it was.
    formule = f;
    if (f.isEmpty()) return { false, QStringLiteral("!#Vous devez définir le paramètrage."), legende };
    const VerificationFormule v = VerifieFormule(f);
    if (!v.acceptee) return { false, v.message, QStringLiteral("Erreur") };
    return { true, QString(), QString() };
}

DatesFormule EvalueFormule(const QString& formuleBrute, const QDate& t, const QString& formatDebut,
    core::SourcePeriode* proprietaire)
{
    DatesFormule r;
    const QString formule = formuleBrute.trimmed();
    if (formule.isEmpty()) return r;
    const Decomposition d = decompose(formule);
    const Unite u = unite(d.unite);
    const std::optional<int> compte = nombre(d);
    if (!compte) return r;
    const int n = *compte;
    r.change = true;
    switch (u) {
    case Unite::Predefinie: {
        QString code = d.unite;
        int type = n;
        if (!core::DatesPeriode(code, type, r.debut, r.fin, proprietaire)) r.change = false;
        return r;
    }
    case Unite::Vide:
        // An 'F' in the start field's format, in either case, is what allows VIDE; then "-VIDE"
        // fills only the end and "VIDE" only the start.
        if (!formatDebut.toUpper().contains(QLatin1Char('F'))) {
            r.message = QStringLiteral("!#La date doit être renseignée.@Vous ne pouvez pas utiliser le mot clef 'vide' "
                                       "pour son calcul.");
            r.titre = QStringLiteral("Date");
        } else if (d.signe == QLatin1Char('-')) {
            r.fin = varDate(t);
        } else {
            r.debut = varDate(t);
        }
        return r;
    default:
        break;
    }
    // A count that leads out of the calendar's dates is refused rather than written.
    const QDate loin = deplace(t, u, n);
    // The bounds apply to the moved date itself, before the complete-month cases adjust it: from
    // 2024, "-2000 A" lands in year 24 and is refused.
    if (!loin.isValid() || loin.year() < 100 || loin.year() > 9999) {
        r.change = false;
        r.message = QStringLiteral("!#La formule de calcul des dates est incorrecte.");
        r.titre = QStringLiteral("Erreur");
        return r;
    }
    if (d.complet && u == Unite::Annees) {
        r.debut = varDate(QDate(t.year(), 1, 1));
        r.fin = varDate(QDate(t.year(), 12, 31));
    } else if (d.complet && u == Unite::Mois) {
        // Starting from the first of the month keeps addMonths exact. On 15 March 2024, n = 0
        // gives 1 to 31 March, n = 2 gives 1 March to 30 April, and n = -2 gives 1 January to 29
        // February: forward spans include the current month, backward ones end before it.
        const QDate premier(t.year(), t.month(), 1);
        if (n == 0) {
            r.debut = varDate(premier);
            r.fin = varDate(premier.addMonths(1).addDays(-1));
        } else if (n > 0) {
            r.debut = varDate(premier);
            r.fin = varDate(premier.addMonths(n).addDays(-1));
        } else {
            r.debut = varDate(premier.addMonths(n));
            r.fin = varDate(premier.addDays(-1));
        }
    } else if (n < 0) {
        // A negative count moves the start, so the pair stays in order: on 20 March, "-15 J" gives
        // 5 March to 20 March. A count of 0 takes the other branch and gives the same day twice.
        r.debut = varDate(deplace(t, u, n));
        r.fin = varDate(t);
    } else {
        r.debut = varDate(t);
        r.fin = varDate(deplace(t, u, n));
    }
    return r;
}

QString TexteDateChamp(const vb::Variant& date, const QString& format)
{
    if (date.isEmpty() || date.isNull()) return {};
    const QDate d = vb::versQDate(vb::CDate(date));
    return d.toString(format.toUpper().contains(QLatin1String("JMA")) ? QStringLiteral("dd/MM/yy") : QStringLiteral("MM/yy"));
}

} // namespace dialogs

#include "core/etat.h"
#include "core/modbase.h"
#include "core/periodes.h"
#include "platform/dao/dao.h"

namespace dialogs {

namespace {

    // The index named here is the one ChercheCle then searches, so it fixes which key values a
    // caller must pass. With LockEdits false, DAO locks at the update rather than from Edit on.
    dao::Recordset sysSaisie(const QString& index)
    {
        core::CreeSysSaisie();
        dao::Recordset rs = core::OuvreRecordsetTable(core::base().DbDossier, QStringLiteral("SysSaisie"), dao::dbOpenTable, index);
        rs.setLockEdits(false);
        return rs;
    }

    QString texte(const dao::Recordset& rs, const QString& champ)
    {
        const vb::Variant v = rs(champ).Value();
        return v.isNull() ? QString() : vb::CStr(v);
    }

    // Needs a recordset opened on the index Code, whose key is the group then the Ordre. On
    // success the record found is the current one, ready to edit, read or delete.
    bool trouve(dao::Recordset& rs, const QString& groupe, int ordre)
    {
        return core::ChercheCle(rs, QStringLiteral("="), { vb::Variant(groupe), vb::Variant(ordre) });
    }

} // namespace

QList<PeriodeNommee> PeriodesDuGroupe(const QString& groupe)
{
    QList<PeriodeNommee> liste;
    dao::Recordset rs = sysSaisie(QStringLiteral("Code"));
    // Only the group is given, so ">=" stops at its first record, or at one of a later group when
    // it has none; the Code test in the loop then ends it at once.
    if (core::ChercheCle(rs, QStringLiteral(">="), { vb::Variant(groupe) })) {
        for (; !rs.Eof() && texte(rs, QStringLiteral("Code")) == groupe; rs.MoveNext())
            liste << PeriodeNommee { static_cast<int>(vb::CLng(rs(QStringLiteral("Ordre")).Value())),
                texte(rs, QStringLiteral("Nom")), texte(rs, QStringLiteral("Formule")) };
    }
    core::FermeRecordset(rs);
    return liste;
}

int EnregistrePeriodeNommee(const QString& groupe, int ordre, const QString& nom, const QString& formule)
{
    if (ordre == 0) {
        ordre = 1;
        // The highest Ordre plus one: after 1, 2 and 5 comes 6, so gaps are not refilled, and an
        // empty group starts at 1.
        for (const PeriodeNommee& p : PeriodesDuGroupe(groupe)) ordre = std::max(ordre, p.ordre + 1);
    }
    dao::Recordset rs = sysSaisie(QStringLiteral("Code"));
    if (trouve(rs, groupe, ordre)) {
        rs.Edit();
    } else {
        rs.AddNew();
    }
    rs(QStringLiteral("Code")).setValue(vb::Variant(groupe));
    rs(QStringLiteral("Ordre")).setValue(vb::Variant(ordre));
    rs(QStringLiteral("Nom")).setValue(vb::Variant(nom.left(20)));
    rs(QStringLiteral("Formule")).setValue(vb::Variant(formule.left(255)));
    core::MajEnregistrement(rs);
    core::FermeRecordset(rs);
    return ordre;
}

void SupprimePeriodeNommee(const QString& groupe, int ordre)
{
    dao::Recordset rs = sysSaisie(QStringLiteral("Code"));
    if (trouve(rs, groupe, ordre)) core::SupprimeEnregistrement(rs);
    core::FermeRecordset(rs);
}

void EchangePeriodesNommees(const QString& groupe, int ordre1, int ordre2)
{
    dao::Recordset rs = sysSaisie(QStringLiteral("Code"));
    if (!trouve(rs, groupe, ordre1)) {
        core::FermeRecordset(rs);
        return;
    }
    // Copied now because the next search moves the current record. Nothing has been written yet,
    // so a missing ordre2 leaves the first period unchanged.
    const QString nom1 = texte(rs, QStringLiteral("Nom")), formule1 = texte(rs, QStringLiteral("Formule"));
    if (!trouve(rs, groupe, ordre2)) {
        core::FermeRecordset(rs);
        return;
    }
    const QString nom2 = texte(rs, QStringLiteral("Nom")), formule2 = texte(rs, QStringLiteral("Formule"));
    // The recordset stands on ordre2 here, so that one is written first; the search below goes
    // back to ordre1 for the second half.
    rs.Edit();
    rs(QStringLiteral("Nom")).setValue(vb::Variant(nom1));
    rs(QStringLiteral("Formule")).setValue(vb::Variant(formule1));
    core::MajEnregistrement(rs);
    trouve(rs, groupe, ordre1);
    rs.Edit();
    rs(QStringLiteral("Nom")).setValue(vb::Variant(nom2));
    rs(QStringLiteral("Formule")).setValue(vb::Variant(formule2));
    core::MajEnregistrement(rs);
    core::FermeRecordset(rs);
}

QString FormulePeriodeNommee(const QString& groupe, const QString& nom)
{
    dao::Recordset rs = sysSaisie(QStringLiteral("Nom"));
    QString formule;
    if (core::ChercheCle(rs, QStringLiteral("="), { vb::Variant(groupe), vb::Variant(nom) }))
        formule = texte(rs, QStringLiteral("Formule")).trimmed();
    core::FermeRecordset(rs);
    return formule;
}

} // namespace dialogs
