/*
 * Converts a company's books from francs to euro: the amounts are rewritten table by table, then
 * the gaps left by rounding each line are closed with vouchers on a rounding account.
 * DemandeConversionEuro settles with the user whether to convert, and ConvertitDossierEuro then
 * runs the steps in a fixed order inside one transaction. The order matters, because the
 * third-party payments are sent from lines already in euro. Amounts are converted from the
 * currency in core::dossier().MonnaieDossier, which must therefore still be the old one while the
 * steps run. Steps report through servicesConversion(), and a stop travels as an exception that
 * rolls the transaction back.
 */
#include "company/conversioneuro.h"
#include "core/montantsigne.h"
#include "core/processus.h"

#include "company/liencomptable.h"
#include "company/lienfinancier.h"
#include "company/preferences.h"
#include "company/transaction.h"
#include "core/devises.h"
#include "core/etat.h"
#include "core/modbase.h"
#include "core/msgboite.h"
#include "core/statut.h"
#include "core/valeurs.h"
#include "platform/dao/dao.h"
#include "platform/jetsql/quote.h"
#include "platform/vb/dates.h"
#include "platform/vb/erreur.h"
#include "platform/vb/format.h"
#include "platform/vb/horloge.h"
#include "platform/vb/numeroserreur.h"

#include <QDate>
#include <QHash>
#include <cmath>
#include <functional>

namespace company {

namespace {

    // Used when preference "EUROA" is empty or cannot be read. It does not begin with 477, so the
    // account is created under the "actif" name.
    const QString kCompteArrondiDefaut = QStringLiteral("471EURO00");
    const QString kLibelleRegul = QStringLiteral("Ecart d'arrondis - Conversion Euro Francs");
    const QString kLibelleLettrage = QStringLiteral("Ecart de conversion Euro (Lettrage)");
    const QString kLibelleBalance = QStringLiteral("Ecart de conversion Euro (Equilibrage balance sur lettrage)");
    // The lettered balance of an account left by the conversion that is taken back.
    constexpr double kSeuilBalanceLettree = 0.1;
    // Amounts below this count as zero. It is half of 0.0001, the smallest step of a Currency, so
    // it absorbs the noise of double arithmetic and no real difference.
    constexpr double kEpsilon = 0.00005;

    dao::Database& baseDossier()
    {
        return core::base().DbDossier;
    }

    bool tableExiste(const QString& table)
    {
        return baseDossier().tableDefs().contains(table);
    }

    // The table is tested first because looking up a missing one in tableDefs() is an error.
    // Callers can thus ask about a field without knowing whether its table exists.
    bool champExiste(const QString& table, const QString& champ)
    {
        return tableExiste(table) && baseDossier().tableDefs()(table).fields().contains(champ);
    }

    // A text cut to the width of the field it goes into.
    QString ajuste(const QString& table, const QString& champ, const QString& texte)
    {
        // A field the table lacks gives no width to cut to, so the text comes back whole.
        if (!champExiste(table, champ)) return texte;
        const dao::Field f = baseDossier().tableDefs()(table).fields()(champ);
        // The size test matters because left(0) would empty the text. With a field of 5
        // characters, "CONVEURO" becomes "CONVE".
        return f.Type() == dao::dbText && f.Size() > 0 ? texte.left(f.Size()) : texte;
    }

    // A franc amount in euro, rounded to the company's decimals; 0 stays 0.
    double euro(const vb::Variant& montant)
    {
        // A Null or Empty amount is taken as 0, so a field that held nothing holds 0 once its row
        // has been rewritten.
        if (montant.isNull() || montant.isEmpty()) return 0;
        // The rate is asked for at today's date, not at the date of the row, so old and recent
        // entries are converted alike.
        return core::ConvertitMontant(vb::CDbl(montant), core::DateSiecle(vb::Variant(vb::Date())),
            core::dossier().MonnaieDossier, core::CodeEuro)
            .toDouble();
    }

    // Clears the binary residue that sums of doubles gather: 0.1 + 0.2 is 0.30000000000000004 and
    // comes back as 0.3 with two decimals.
    double arrondi(double x)
    {
        return core::Arrondi(x, core::dossier().NbDecimalesDossier);
    }

    // One more row done; a stop confirmed in the progress window ends the conversion here.
    void avance(ServicesConversion& s, int compteur)
    {
        // The exception passes over the caller's rs.Close() and FinProgress();
        // ConvertitDossierEuro catches it, cancels the transaction and closes the progress
        // display.
        if (!s.DoProgress(compteur)) throw ConversionInterrompue();
    }

    // The rows of a recordset, which is left on its first row.
    int nombreLignes(dao::Recordset& rs)
    {
        // MoveLast raises an error on an empty recordset, so this case must leave first.
        if (rs.Eof()) return 0;
        // DAO counts in RecordCount the rows visited so far, so the last row has to be reached
        // before the count is the full one.
        rs.MoveLast();
        const int total = int(rs.RecordCount());
        rs.MoveFirst();
        return total;
    }

    // Walks the rows of a table (restricted by `condition`, in `ordre`) and converts the fields
    // given, row by row, with the progress advanced for each.
    void convertitChamps(const QString& table, const QStringList& champs, const QString& etape,
        const QString& condition = QString(), const QString& ordre = QString())
    {
        // A missing table or field is passed over and not reported, so a company whose structure
        // is older converts what it has.
        if (!tableExiste(table)) return;
        QStringList presents;
        for (const QString& c : champs)
            if (champExiste(table, c)) presents << c;
        if (presents.isEmpty()) return;
        QString sql = QStringLiteral("SELECT * FROM ") + table;
        if (!condition.isEmpty()) sql += QStringLiteral(" WHERE ") + condition;
        if (!ordre.isEmpty()) sql += QStringLiteral(" ORDER BY ") + ordre;
        dao::Recordset rs = baseDossier().OpenRecordset(sql, dao::dbOpenDynaset);
        const int total = nombreLignes(rs);
        ServicesConversion& s = servicesConversion();
        s.SetProgress(etape, total);
        int n = 0;
        while (!rs.Eof()) {
            // A converted row bears no mark of it, so a table must be walked once per conversion:
            // a second walk would convert the euro amounts again. All the fields of a row are
            // written in a single Update.
            rs.Edit();
            for (const QString& c : std::as_const(presents))
                rs(c).setValue(vb::Currency::fromDouble(euro(rs(c).Value())));
            rs.Update();
            avance(s, ++n);
            rs.MoveNext();
        }
        rs.Close();
        s.FinProgress();
    }

    // Without dbFailOnError, DAO can leave out rows it fails to write and say nothing. With it the
    // failure is raised, and the whole conversion is rolled back.
    void execute(const QString& sql)
    {
        baseDossier().Execute(sql, dao::dbFailOnError);
    }

    // A journal made to exist for the differences.
    void journalExiste(const QString& code, const QString& nom)
    {
        // The code must already be cut to the width of Journaux.Code; a longer one would not match
        // the row stored under the short form and would be inserted again.
        if (!tableExiste(QStringLiteral("Journaux"))) return;
        if (vb::CLng(core::ValeurRequete(
                QStringLiteral("SELECT Count(*) FROM Journaux WHERE Code = ") + jetsql::sqlTexte(code)))
            > 0)
            return;
        execute(QStringLiteral("INSERT INTO Journaux (Code, Nom, Type) VALUES (%1, %2, 'D')")
                    .arg(jetsql::sqlTexte(code), jetsql::sqlTexte(nom)));
    }

    // The rounding account inside the conversion: written through this program's own connection,
    // inside its transaction.
    void compteArrondiExiste(const QString& compte)
    {
        if (!tableExiste(QStringLiteral("PlanCP"))) return;
        if (vb::CLng(core::ValeurRequete(
                QStringLiteral("SELECT Count(*) FROM PlanCP WHERE Compte = ") + jetsql::sqlTexte(compte)))
            > 0)
            return;
        // The name follows the account's prefix: 477 gives "passif", any other start gives
        // "actif". CreeCompteArrondi builds the same name, so keep the two in step.
        const QString nom = QStringLiteral("Régularisation d'arrondis - Conversion ")
            + (compte.startsWith(QLatin1String("477")) ? QStringLiteral("passif") : QStringLiteral("actif"));
        execute(QStringLiteral("INSERT INTO PlanCP (Compte, Nom) VALUES (%1, %2)")
                    .arg(jetsql::sqlTexte(compte), jetsql::sqlTexte(ajuste(QStringLiteral("PlanCP"), QStringLiteral("Nom"), nom))));
    }

    // One line of a voucher that ecritPiece writes. The amount carries no sign: its side is in
    // sens, so a negative difference is passed as its absolute value with the side turned round.
    struct Ligne
    {
        QString compte;
        double montant = 0; // positive
        int sens = 1; // 1 debit, -1 credit
        // Lettering code of the group the line must join; left empty when it joins none.
        QString carLett;
        QString libelle;
    };

    // Writes a voucher (header and lines) of the conversion; the header's totals are its lines'.
    void ecritPiece(const QString& journal, const vb::Variant& date, const vb::Variant& etat, const QString& reference,
        const QString& libelle, const QList<Ligne>& lignes)
    {
        // The number follows the highest in EcrEnt: 120 gives 121. It is read again for each
        // voucher, so the header of one must be written before the next is numbered.
        const long piece
            = vb::CLng(core::ValNum(core::ValeurRequete(QStringLiteral("SELECT Max(Piece) FROM EcrEnt"))))
            + 1;
        // Nothing requires the two sides to agree: a voucher of a single credit line of 0.03 gets
        // the header 0 / 0.03, which is how an unbalanced journal is made good.
        double debit = 0, credit = 0;
        for (const Ligne& l : lignes)
            (l.sens > 0 ? debit : credit) += l.montant;
        dao::Recordset e = baseDossier().OpenRecordset(QStringLiteral("EcrEnt"), dao::dbOpenTable);
        e.AddNew();
        // Sets a field if the table has it and cuts text to the field's width, so neither an older
        // structure nor a long label makes the voucher fail.
        auto ecrit = [](dao::Recordset& rs, const QString& table, const QString& champ, const vb::Variant& v) {
            if (!champExiste(table, champ)) return;
            rs(champ).setValue(v.kind() == vb::Kind::String ? vb::Variant(ajuste(table, champ, vb::CStr(v))) : v);
        };
        ecrit(e, QStringLiteral("EcrEnt"), QStringLiteral("Piece"), int(piece));
        ecrit(e, QStringLiteral("EcrEnt"), QStringLiteral("Journal"), journal);
        ecrit(e, QStringLiteral("EcrEnt"), QStringLiteral("Date"), date);
        ecrit(e, QStringLiteral("EcrEnt"), QStringLiteral("LibPiece"), libelle);
        ecrit(e, QStringLiteral("EcrEnt"), QStringLiteral("Reference"), reference);
        // Without a state from the caller the field is not touched and keeps the default that
        // AddNew gave it. The vouchers for lettering differences take this path.
        if (!etat.isNull() && !etat.isEmpty()) ecrit(e, QStringLiteral("EcrEnt"), QStringLiteral("Etat"), etat);
        ecrit(e, QStringLiteral("EcrEnt"), QStringLiteral("Devise"), core::CodeEuro);
        ecrit(e, QStringLiteral("EcrEnt"), QStringLiteral("Debit"), vb::Currency::fromDouble(arrondi(debit)));
        ecrit(e, QStringLiteral("EcrEnt"), QStringLiteral("Credit"), vb::Currency::fromDouble(arrondi(credit)));
        e.Update();
        e.Close();
        dao::Recordset rs = baseDossier().OpenRecordset(QStringLiteral("Ecritures"), dao::dbOpenTable);
        for (const Ligne& l : lignes) {
            rs.AddNew();
            const QString t = QStringLiteral("Ecritures");
            ecrit(rs, t, QStringLiteral("Piece"), int(piece));
            ecrit(rs, t, QStringLiteral("Journal"), journal);
            ecrit(rs, t, QStringLiteral("Date"), date);
            ecrit(rs, t, QStringLiteral("Compte"), l.compte);
            ecrit(rs, t, QStringLiteral("Montant"), vb::Currency::fromDouble(arrondi(l.montant)));
            // The voucher itself is in euro, so its amount in voucher currency and its amount in
            // company currency are the same figure.
            ecrit(rs, t, QStringLiteral("DevMontant"), vb::Currency::fromDouble(arrondi(l.montant)));
            ecrit(rs, t, QStringLiteral("Sens"), short(l.sens));
            ecrit(rs, t, QStringLiteral("Libelle"), l.libelle);
            ecrit(rs, t, QStringLiteral("LibManu"), l.libelle);
            ecrit(rs, t, QStringLiteral("Reference"), reference);
            ecrit(rs, t, QStringLiteral("CarLett"), l.carLett);
            rs.Update();
        }
        rs.Close();
    }

    // The grouped rows of a query, each as its fields by name.
    QList<QHash<QString, vb::Variant>> lignesRequete(const QString& sql, const QStringList& champs)
    {
        // The rows are copied and the recordset closed before the caller acts on them. Callers can
        // then delete lines or add vouchers to the very tables the query read without disturbing
        // the reading.
        QList<QHash<QString, vb::Variant>> t;
        dao::Recordset rs = baseDossier().OpenRecordset(sql, dao::dbOpenSnapshot);
        while (!rs.Eof()) {
            QHash<QString, vb::Variant> l;
            for (const QString& c : champs)
                l.insert(c, rs(c).Value());
            t << l;
            rs.MoveNext();
        }
        rs.Close();
        return t;
    }

    // Converts the lines and headers of vouchers: a line of a voucher in euro takes its euro amount
    // as typed, any other line its franc amount converted; the headers' totals are then their lines'.
    void convertitPieces(const QString& entetes, const QString& lignes, const QString& etape)
    {
        // Without the table of lines the headers are left alone too, since their totals are meant
        // to come from the lines.
        if (!tableExiste(lignes)) return;
        const bool avecEntetes = tableExiste(entetes);
        const bool avecDevise = champExiste(entetes, QStringLiteral("Devise"));
        const bool avecDevMontant = champExiste(lignes, QStringLiteral("DevMontant"));
        const bool avecSigne = champExiste(lignes, QStringLiteral("Signe"));
        // Currency of each voucher by its number, trimmed and in capitals so that stray blanks or
        // small letters do not hide a euro voucher.
        QHash<long, QString> devises;
        if (avecEntetes && avecDevise) {
            dao::Recordset e = baseDossier().OpenRecordset(
                QStringLiteral("SELECT Piece, Devise FROM ") + entetes, dao::dbOpenSnapshot);
            while (!e.Eof()) {
                devises.insert(vb::CLng(e(QStringLiteral("Piece")).Value()),
                    vb::CStr(core::ValeurChamp(e, QStringLiteral("Devise"))).trimmed().toUpper());
                e.MoveNext();
            }
            e.Close();
        }
        // For each voucher number, the converted debit (first) and credit (second), gathered while
        // the lines are walked and written to the headers afterwards.
        QHash<long, std::pair<double, double>> totaux;
        dao::Recordset rs = baseDossier().OpenRecordset(QStringLiteral("SELECT * FROM ") + lignes
                + (champExiste(lignes, QStringLiteral("Numero")) ? QStringLiteral(" ORDER BY Piece, Numero")
                                                                 : QString()),
            dao::dbOpenDynaset);
        const int total = nombreLignes(rs);
        ServicesConversion& s = servicesConversion();
        s.SetProgress(etape, total);
        int n = 0;
        while (!rs.Eof()) {
            const long piece = vb::CLng(core::ValeurChamp(rs, QStringLiteral("Piece")));
            // A line whose voucher has no header, or whose table has no DevMontant, is treated as
            // a franc line and converted.
            const bool enEuro = devises.value(piece) == core::CodeEuro && avecDevMontant;
            // In a euro voucher a line with DevMontant 100 becomes 100 whatever its Montant. In a
            // franc voucher a line of 1000 becomes 152.45, at 6.55957 francs to the euro.
            const double montant = enEuro ? arrondi(vb::CDbl(core::ValeurChamp(rs, QStringLiteral("DevMontant"))))
                                          : euro(rs(QStringLiteral("Montant")).Value());
            rs.Edit();
            // Only Montant changes. DevMontant keeps the amount in the voucher's currency, and
            // ConvertitEcrituresEuro later compares the two to find the groups that balanced
            // before the conversion.
            rs(QStringLiteral("Montant")).setValue(vb::Currency::fromDouble(montant));
            rs.Update();
            // The headers' totals take each amount on its side, as older rows hold it too.
            const vb::Variant signe = avecSigne ? rs(QStringLiteral("Signe")).Value() : vb::Variant();
            // Indexing creates the entry, so a voucher with at least one line is found in totaux
            // even if its total is 0. Sens chooses the side here, so MontantSigne gets a constant
            // 1 as its first argument and not the line's Sens.
            auto& t = totaux[piece];
            (vb::CInt(core::ValeurChamp(rs, QStringLiteral("Sens"))) > 0 ? t.first : t.second)
                += core::MontantSigne(vb::Variant(1), signe, vb::Variant(vb::Currency::fromDouble(montant))).toDouble();
            avance(s, ++n);
            rs.MoveNext();
        }
        rs.Close();
        s.FinProgress();
        // The lines are converted even when there is no table of headers; there is then no total
        // to write.
        if (!avecEntetes) return;
        dao::Recordset e
            = baseDossier().OpenRecordset(QStringLiteral("SELECT * FROM ") + entetes, dao::dbOpenDynaset);
        while (!e.Eof()) {
            const long piece = vb::CLng(core::ValeurChamp(e, QStringLiteral("Piece")));
            e.Edit();
            // A header is the sum of its rounded lines, not its own total converted. Three lines
            // of 100 francs give 3 x 15.24 = 45.72, where the 300 francs of the header would give
            // 45.73 and no longer match the lines.
            if (totaux.contains(piece)) {
                e(QStringLiteral("Debit")).setValue(vb::Currency::fromDouble(arrondi(totaux.value(piece).first)));
                e(QStringLiteral("Credit")).setValue(vb::Currency::fromDouble(arrondi(totaux.value(piece).second)));
            } else {
                // No line bears this voucher number, so the header's own totals are all there is
                // to convert.
                e(QStringLiteral("Debit")).setValue(vb::Currency::fromDouble(euro(e(QStringLiteral("Debit")).Value())));
                e(QStringLiteral("Credit")).setValue(vb::Currency::fromDouble(euro(e(QStringLiteral("Credit")).Value())));
            }
            e.Update();
            e.MoveNext();
        }
        e.Close();
    }

    // ApresEtape is told the name of the step only if the step returned without an exception. It
    // is called while the transaction is still open.
    void executeEtape(const QString& nom, const std::function<void()>& f)
    {
        f();
        servicesConversion().ApresEtape(nom);
    }

} // namespace

// Being a vb::Erreur, a stop by the user takes the same way out as a database error: the catch in
// ConvertitDossierEuro undoes the work and passes it on.
ConversionInterrompue::ConversionInterrompue()
    : vb::Erreur(vb::ErrInterruption, QStringLiteral("La conversion Euro a été interrompue."))
{
}

// By default the name of the step is shown in the status line and the row count goes unused.
void ServicesConversion::SetProgress(const QString& etape, int total)
{
    (void)total;
    core::AfficheStatut(etape);
}

// An empty text clears what SetProgress displayed.
void ServicesConversion::FinProgress()
{
    core::AfficheStatut(QString());
}

// Gives the installed service, or a default ServicesConversion if none was installed, so the steps
// can call it without a test.
ServicesConversion& servicesConversion()
{
    return core::ServiceOuDefaut<ServicesConversion>();
}

void installeServicesConversion(ServicesConversion* services)
{
    core::processus().enregistre(services);
}

// ---------------------------------------------------------------- the question

int DemandeConversionEuro(bool afficherMessages, const vb::Variant& debut, const vb::Variant& fin)
{
    // The answer is -1 to convert, 0 to carry on without converting and 1 to give up. A company
    // already in euro gets 0 at once, with no question.
    core::DossierOuvert& d = core::dossier();
    if (d.MonnaieDossier == core::CodeEuro) return 0;
    const QDate butoir = vb::versQDate(core::DateButoirDevise());
    const QDate jourDebut = vb::versQDate(vb::CDate(core::DateSiecle(debut)));
    int resultat = 0;
    // The question is put only for a period that starts on or after the cut-off date. An earlier
    // start keeps 0 and goes straight to the 2002 test below.
    if (jourDebut >= butoir) {
        const int r = core::MsgBoite(
            QStringLiteral("!#Ce message est à lire attentivement avant de procéder à la conversion Euro :@@La procédure de "
                           "changement de monnaie est IRREVERSIBLE.@Il est OBLIGATOIRE d'avoir effectué une sauvegarde "
                           "préalable@sur un support fiable que vous conserverez.@@Actions à mener avant de lancer cette "
                           "procédure :@    1 - Sauvegarde@    @    2 - Saisir les  parités Euro  de toutes les devises "
                           "utilisées :@        Si une devise In n'a toujours pas de valeur Euro, modifier@        la date "
                           " système (doit être  antérieure à la date bascule).@    3 - Sélectionner le compte de "
                           "régularisation d'arrondis pour la@        conversion des  pièces en  Euro "
                           "(Préférence/Général/Profil)@    4 - Vérifier toutes vos préférences@@Ainsi, si vous n'avez pas "
                           "encore effectué l'ensemble de ces tâches,@ cliquer sur 'Annuler' et relancer le traitement "
                           "ultérieurement.@Si vous ne désirez pas encore convertir vos données comptables @en Euro, "
                           "cliquer sur 'Cloturer', sinon cliquer sur 'Continuer'."),
            QStringLiteral("Avertissement sur la conversion Euro"), QStringLiteral("C&loturer;&Continuer;-+&Annuler"));
        // Buttons count from 1 in the order of the caption string: 1 is "Cloturer", 2 is
        // "Continuer", and anything else is taken as "Annuler".
        if (r == 1) {
            resultat = 0;
        } else if (r == 2) {
            // The parities are checked before the last confirmation, so the user does not confirm
            // a conversion that cannot run. VerifieParitesEuro has already shown its message when
            // it fails.
            if (!VerifieParitesEuro()) return 1;
            resultat = core::MsgBoite(QStringLiteral("?#Vous avez pris connaissance du message d'avertissement précédent.@"
                                                     "Cliquer sur 'OK' pour démarrer le traitement ou sur 'Annuler' si le "
                                                     "moindre doute subsiste."),
                           QStringLiteral("Confirmation du passage vers l'Euro"), QStringLiteral("&OK;-+&Annuler"))
                    == 1
                ? -1
                : 1;
        } else {
            resultat = 1;
        }
    }
    // Reached with 0 both by "Cloturer" and by a period before the cut-off date: staying in francs
    // is still refused if the period reaches 2002.
    if (resultat == 0) {
        // Despite its name this is the first day of 2002, and that day itself is already refused.
        const QDate fin2002(2002, 1, 1);
        // Without an end date the QDate is invalid, and the start date alone decides.
        const QDate jourFin = fin.isNull() || fin.isEmpty() ? QDate() : vb::versQDate(vb::CDate(core::DateSiecle(fin)));
        // A period from 01/07/2001 to 30/06/2002 is refused because of its end; one from
        // 01/01/2001 to 31/12/2001 passes and keeps 0.
        if (jourDebut >= fin2002 || (jourFin.isValid() && jourFin >= fin2002)) {
            resultat = 1;
            // The flag silences this message only: the refusal is returned all the same, and the
            // warning and its confirmation above are shown whatever its value.
            if (afficherMessages)
                core::MsgBoite(QStringLiteral("!#La gestion de la monnaie de référence Franc ne peut être réalisée@car la "
                                              "date de fin de transition de passage à l'Euro est dépassée."),
                    QStringLiteral("Monnaie de référence"));
        }
    }
    return resultat;
}

namespace {

    // Holds the one installed check; the type itself is the key under which core::processus()
    // finds it.
    struct EmplacementVerificationCours
    {
        VerificationCours verification;
    };

    // Without the currencies window, a currency is checked on the rates as they stand.
    bool coursEnPlace(const QString& code, const vb::Variant& date)
    {
        // An error raised while looking up the rate counts as a missing parity, so the check ends
        // with the user's message and not with an exception.
        try {
            return core::TauxDevise(code, date) > 0;
        } catch (const vb::Erreur&) {
            return false;
        }
    }

    // Resolved at each call, so a check installed or removed later is taken into account. An empty
    // function falls back on coursEnPlace.
    VerificationCours verificationCours()
    {
        const VerificationCours& installee
            = core::processus().crochet<EmplacementVerificationCours>().verification;
        return installee ? installee : VerificationCours(coursEnPlace);
    }

} // namespace

// Installing an empty function brings the default check back.
void installeVerificationCours(VerificationCours verification)
{
    core::processus().crochet<EmplacementVerificationCours>().verification = std::move(verification);
}

bool VerifieParitesEuro()
{
    core::AfficheStatut(QStringLiteral("Vérification des parités Euro des devises..."));
    bool ok = true;
    // Without a currency table there is nothing to check and the answer is true.
    if (tableExiste(QStringLiteral("DeviseE"))) {
        // The codes are copied and the recordset closed before any check, as an installed check
        // runs code of its own.
        QStringList codes;
        dao::Recordset rs = baseDossier().OpenRecordset(
            QStringLiteral("SELECT Code FROM DeviseE ORDER BY Code"), dao::dbOpenSnapshot);
        while (!rs.Eof()) {
            codes << vb::CStr(rs(QStringLiteral("Code")).Value());
            rs.MoveNext();
        }
        rs.Close();
        for (const QString& code : std::as_const(codes)) {
            if (verificationCours()(code, vb::Variant(vb::Date()))) continue;
            // The first currency without a parity ends the check, so the user gets one message per
            // attempt even if several are missing.
            core::MsgBoite(QStringLiteral("!#Une devise n'a pas de valeur Euro associée.@Veuillez la saisir puis relancez "
                                          "la conversion."),
                QStringLiteral("Abandon de la conversion"), QStringLiteral("-+&OK"));
            ok = false;
            break;
        }
    }
    core::AfficheStatut(QString());
    return ok;
}

// ---------------------------------------------------------------- small routines

QString CompteArrondiEuro()
{
    QString compte;
    try {
        // A preference that cannot be read is treated like an empty one, and the default account
        // serves.
        compte = GetPref(QStringLiteral("EUROA")).trimmed();
    } catch (const vb::Erreur&) {
    }
    return compte.isEmpty() ? kCompteArrondiDefaut : compte;
}

void CreeCompteArrondi(const QString& compte)
{
    // The account is created through the automation server when there is one, otherwise by SQL.
    // ConvertitEcrituresEuro uses compteArrondiExiste directly so that the account belongs to its
    // transaction.
    automation::Objet o = ObjetServeurOLE(QStringLiteral("CLSCOMPTE"));
    if (o.IsNothing()) {
        compteArrondiExiste(compte);
        return;
    }
    QList<vb::Variant> lire { vb::Variant(compte), vb::Variant(0) };
    // Init with 0 looks for the account, and an existing one is left as it is. Init with 1 below
    // starts a new one, whose fields must be set before Maj saves them.
    if (vb::CBool(o.appelle(QStringLiteral("Init"), lire))) return;
    QList<vb::Variant> creer { vb::Variant(compte), vb::Variant(1) };
    o.appelle(QStringLiteral("Init"), creer);
    o.ecrit(QStringLiteral("vCompte"), vb::Variant(compte));
    o.ecrit(QStringLiteral("vNom"),
        vb::Variant(QStringLiteral("Régularisation d'arrondis - Conversion ")
            + (compte.startsWith(QLatin1String("477")) ? QStringLiteral("passif") : QStringLiteral("actif"))));
    o.appelle(QStringLiteral("Maj"));
}

// "I" is returned for a currency flagged DeviseIn and "O" in all other cases, including an unknown
// code, an empty flag or a missing table.
QString TypeDeviseEuro(const QString& devise)
{
    if (!tableExiste(QStringLiteral("DeviseE"))) return QStringLiteral("O");
    const vb::Variant in = core::ValeurRequete(
        QStringLiteral("SELECT DeviseIn FROM DeviseE WHERE Code = ") + jetsql::sqlTexte(devise));
    return !in.isNull() && !in.isEmpty() && vb::CBool(in) ? QStringLiteral("I") : QStringLiteral("O");
}

// ---------------------------------------------------------------- the steps

void ConvertitEcrAnaEuro()
{
    // Rows with NumEcr above 0 are outside this step and keep their amounts.
    convertitChamps(QStringLiteral("EcrAna"), { QStringLiteral("Montant") },
        QStringLiteral("Conversion écritures analytiques"), QStringLiteral("NumEcr <= 0"));
}

void ConvertitPiecesAutoEuro()
{
    const QString table = QStringLiteral("PieceE");
    // This also covers a missing table, since champExiste tests the table first.
    if (!champExiste(table, QStringLiteral("Devise"))) return;
    dao::Recordset rs = baseDossier().OpenRecordset(
        QStringLiteral("SELECT * FROM PieceE ORDER BY Code"), dao::dbOpenDynaset);
    ServicesConversion& s = servicesConversion();
    // The total is given as 0 because the rows are not counted beforehand; avance still reports
    // each one and can stop the walk.
    s.SetProgress(QStringLiteral("Conversion Pièces automatiques"), 0);
    int n = 0;
    while (!rs.Eof()) {
        // Only the currency code is replaced, and only for an "I" currency: no amount of the
        // automatic voucher is touched, and an "O" currency stays.
        if (TypeDeviseEuro(vb::CStr(core::ValeurChamp(rs, QStringLiteral("Devise"))).trimmed()) == QLatin1String("I")) {
            rs.Edit();
            rs(QStringLiteral("Devise")).setValue(core::CodeEuro);
            rs.Update();
        }
        avance(s, ++n);
        rs.MoveNext();
    }
    rs.Close();
    s.FinProgress();
}

void ConvertitBudgetsEuro()
{
    convertitChamps(QStringLiteral("Budget"), { QStringLiteral("PrevExer") }, QStringLiteral("Conversion budget"));
    convertitChamps(QStringLiteral("BudgLig"), { QStringLiteral("MtPess"), QStringLiteral("Prevu") },
        QStringLiteral("Conversion budget ligne"));
}

void ConvertitPlanCpEuro()
{
    // The stored totals are converted one by one, without adding up the lines of the account
    // again.
    convertitChamps(QStringLiteral("PlanCP"),
        { QStringLiteral("CreditP2"), QStringLiteral("DebitP2"), QStringLiteral("CreditP1"), QStringLiteral("DebitP1") },
        QStringLiteral("Conversion Plan comptable"));
}

void ConvertitRapprochementEuro()
{
    convertitChamps(QStringLiteral("MontantRap"), { QStringLiteral("Montant") }, QStringLiteral("Conversion rapprochement"));
}

void ConvertitEcrituresEuro()
{
    const QString compteArrondi = CompteArrondiEuro();
    convertitPieces(QStringLiteral("EcrEnt"), QStringLiteral("Ecritures"), QStringLiteral("Conversion ecritures"));
    // convertitPieces copes with either table missing, but the balancing below needs both.
    if (!tableExiste(QStringLiteral("EcrEnt")) || !tableExiste(QStringLiteral("Ecritures"))) return;
    // The account must be there before the first voucher posts to it.
    compteArrondiExiste(compteArrondi);

    // Lines left at zero both ways say nothing any more.
    if (champExiste(QStringLiteral("Ecritures"), QStringLiteral("DevMontant"))) {
        // Both amounts must be 0. A line of 0.03 francs rounds to 0.00 euro, but one that still
        // has 0.03 in DevMontant is kept. The numbers are read first, then deleted one by one.
        const auto zeros = lignesRequete(
            QStringLiteral("SELECT Numero FROM Ecritures WHERE Montant = 0 AND DevMontant = 0"), { QStringLiteral("Numero") });
        for (const auto& l : zeros)
            execute(QStringLiteral("DELETE FROM Ecritures WHERE Numero = %1").arg(vb::CLng(l.value(QStringLiteral("Numero")))));
    }

    // Journals left unbalanced by the rounding of their lines: one voucher each, on the rounding account.
    const bool avecEtat = champExiste(QStringLiteral("EcrEnt"), QStringLiteral("Etat"));
    // The balance is sought per journal and per state when the state exists: a journal balanced as
    // a whole but not within each state gets one voucher for each state. The join leaves out
    // vouchers whose journal is not in Journaux.
    const QString sqlJournaux = avecEtat
        ? QStringLiteral("SELECT Ecrent.Journal, EcrEnt.Etat, SUM(EcrEnt.Debit) as Debit, SUM(EcrEnt.Credit) As Credit,  "
                         "Max(EcrEnt.Date) As DateEcr FROM EcrEnt INNER JOIN Journaux ON EcrEnt.Journal = Journaux.Code  "
                         "GROUP BY EcrEnt.Journal, EcrEnt.Etat HAVING SUM(EcrEnt.Debit) <> SUM(EcrEnt.Credit) ")
        : QStringLiteral("SELECT Ecrent.Journal, SUM(EcrEnt.Debit) as Debit, SUM(EcrEnt.Credit) As Credit,  "
                         "Max(EcrEnt.Date) As DateEcr FROM EcrEnt INNER JOIN Journaux ON EcrEnt.Journal = Journaux.Code  "
                         "GROUP BY EcrEnt.Journal HAVING SUM(EcrEnt.Debit) <> SUM(EcrEnt.Credit) ");
    QStringList champs { QStringLiteral("Journal"), QStringLiteral("Debit"), QStringLiteral("Credit"), QStringLiteral("DateEcr") };
    // Asked for only when the query selects it; reading a column the query lacks would raise an
    // error.
    if (avecEtat) champs << QStringLiteral("Etat");
    if (tableExiste(QStringLiteral("Journaux"))) {
        for (const auto& j : lignesRequete(sqlJournaux, champs)) {
            // Three debits of 100 francs against one credit of 300 come to 45.72 and 45.73, so the
            // difference is -0.01 and the voucher puts 0.01 on the debit side. A positive
            // difference goes to the credit side.
            const double ecart
                = arrondi(vb::CDbl(j.value(QStringLiteral("Debit"))) - vb::CDbl(j.value(QStringLiteral("Credit"))));
            if (std::abs(ecart) < kEpsilon) continue;
            // The voucher has a single line on purpose, since a balanced one would leave the gap
            // open. It takes the journal's latest date and its state, so it falls in the group it
            // must balance.
            ecritPiece(vb::CStr(j.value(QStringLiteral("Journal"))), j.value(QStringLiteral("DateEcr")),
                j.value(QStringLiteral("Etat")), QStringLiteral("REGUL"), kLibelleRegul,
                { { compteArrondi, std::abs(ecart), ecart > 0 ? -1 : 1, QString(), kLibelleRegul } });
        }
    }

    // Lettering groups balanced in francs and no longer in euro.
    if (champExiste(QStringLiteral("Ecritures"), QStringLiteral("CarLett"))
        && champExiste(QStringLiteral("Ecritures"), QStringLiteral("DevMontant"))
        && champExiste(QStringLiteral("EcrEnt"), QStringLiteral("Devise"))) {
        servicesConversion().SetProgress(QStringLiteral("Ecarts de conversion"), 0);
        // The groups wanted have two lines or more, a DevMontant that sums to 0 and a converted
        // Montant that does not: they balanced before and rounding alone has opened them.
        const auto groupes = lignesRequete(
            QStringLiteral("SELECT Compte, CarLett, SUM(%1) AS Somme, Max(Ecritures.Date) AS DateEcr FROM Ecritures "
                           "INNER JOIN EcrEnt On Ecritures.Piece = EcrEnt.Piece WHERE CarLett <> '' AND EcrEnt.Devise <> "
                           "'E' GROUP BY Compte, CarLett HAVING SUM(%1)<>0 AND SUM(%2)=0 AND COUNT(CarLett) > 1")
                .arg(core::SqlMontantSigne(QStringLiteral("Ecritures")),
                    core::SqlMontantSigne(QStringLiteral("Ecritures"), QStringLiteral("DevMontant"))),
            { QStringLiteral("Compte"), QStringLiteral("CarLett"), QStringLiteral("Somme"), QStringLiteral("DateEcr") });
        servicesConversion().FinProgress();
        // Journal codes hold 5 characters here: the conversion's journal is "CONVEURO" as far as they go.
        const QString journalConversion = ajuste(QStringLiteral("Journaux"), QStringLiteral("Code"), JournalConversion);
        bool journal = false;
        for (const auto& g : groupes) {
            const double somme = arrondi(vb::CDbl(g.value(QStringLiteral("Somme"))));
            if (std::abs(somme) < kEpsilon) continue;
            // The journal is created at the first real difference, so this loop adds no empty
            // journal to a company without any.
            if (!journal) {
                journalExiste(journalConversion, QStringLiteral("Ecarts de conversion Euro"));
                journal = true;
            }
            // The account gets the opposite side of its difference. With 0.01 too much on the
            // debit, it is credited 0.01 under the group's letter, which closes the group, and the
            // rounding account is debited 0.01.
            const int sens = somme > 0 ? -1 : 1;
            ecritPiece(journalConversion, g.value(QStringLiteral("DateEcr")), vb::Variant(), TexteEcartEquilibre,
                kLibelleLettrage,
                { { vb::CStr(g.value(QStringLiteral("Compte"))), std::abs(somme), sens,
                      vb::CStr(g.value(QStringLiteral("CarLett"))), kLibelleLettrage },
                    { compteArrondi, std::abs(somme), -sens, QString(), kLibelleLettrage } });
        }
        // Accounts whose lettered lines keep a small balance.
        const auto comptes = lignesRequete(
            QStringLiteral("SELECT Compte, SUM(%1) AS Somme, Max(Ecritures.Date) AS DateEcr FROM Ecritures WHERE "
                           "CarLett <> '' GROUP BY Compte HAVING ABS(SUM(%1)) <= %2 AND ABS(SUM(%1)) > 0 ")
                .arg(core::SqlMontantSigne(), jetsql::sqlNombre(kSeuilBalanceLettree)),
            { QStringLiteral("Compte"), QStringLiteral("Somme"), QStringLiteral("DateEcr") });
        // This query runs after the vouchers above, so it sees the groups they have closed. The
        // limit of 0.1 lets through a remainder of 0.03 but leaves a balance of 2.50, which
        // rounding would not explain, as it is.
        for (const auto& c : comptes) {
            const double somme = arrondi(vb::CDbl(c.value(QStringLiteral("Somme"))));
            if (std::abs(somme) < kEpsilon) continue;
            // The loop above may not have created the journal; if it did, the call finds the code
            // and does nothing.
            journalExiste(journalConversion, QStringLiteral("Ecarts de conversion Euro"));
            const int sens = somme > 0 ? -1 : 1;
            // Both lines go without a letter, so the existing lettering groups are not altered,
            // and the voucher balances in itself.
            ecritPiece(journalConversion, c.value(QStringLiteral("DateEcr")), vb::Variant(), TexteEcartEquilibre,
                kLibelleBalance,
                { { vb::CStr(c.value(QStringLiteral("Compte"))), std::abs(somme), sens, QString(), kLibelleBalance },
                    { compteArrondi, std::abs(somme), -sens, QString(), kLibelleBalance } });
        }
    }
}

void ConvertitReglementsTiersEuro()
{
    // The customer and supplier lines of the treasury journals are the payments the financial
    // module keeps: it is told their amounts in euro when it manages them (preference "A22").
    if (!tableExiste(QStringLiteral("Ecritures")) || !tableExiste(QStringLiteral("Journaux"))) return;
    // A preference that cannot be read counts as "not managed", and the step does nothing.
    bool suivi = false;
    try {
        suivi = GetPref(QStringLiteral("A22")) == QLatin1String("O");
    } catch (const vb::Erreur&) {
    }
    // Going by its use here, a true result means that the link can be used, whatever the name
    // suggests.
    if (!suivi || !ErreurLienFinancier(false)) return;
    // The accounts are compared as text, from '401000000' up to but not including '43', which
    // takes in the 42 accounts too. Montant is sent as stored, so this step must come after
    // ConvertitEcrituresEuro.
    const auto lignes = lignesRequete(
        QStringLiteral("SELECT Ecritures.Numero, Ecritures.Compte, Ecritures.Montant FROM Ecritures INNER JOIN Journaux ON "
                       "Ecritures.Journal = Journaux.Code WHERE Journaux.Type = 'T' AND Ecritures.Compte >= '401000000' AND "
                       "Ecritures.Compte < '43' ORDER BY Ecritures.Compte, Ecritures.Date"),
        { QStringLiteral("Numero"), QStringLiteral("Compte"), QStringLiteral("Montant") });
    automation::Objet reglement = etatFinancier().LienFinancier.litObjet(QStringLiteral("cls_reg"));
    // The financial module keeps its payments outside the company's transaction: once it is told
    // a first amount the conversion cannot be undone, so this step is shown but never polled for
    // a stop.
    ServicesConversion& s = servicesConversion();
    s.SetProgress(QStringLiteral("Conversion règlements"), 0);
    for (const auto& l : lignes) {
        const QString compte = vb::CStr(l.value(QStringLiteral("Compte")));
        // Accounts starting with 41 are customers ("C"); all the others in the range are passed as
        // "F".
        const QString genre = compte.startsWith(QLatin1String("41")) ? QStringLiteral("C") : QStringLiteral("F");
        QList<vb::Variant> a { vb::Variant(core::programme().CodeAppClient), vb::Variant(QString()), vb::Variant(genre),
            l.value(QStringLiteral("Numero")) };
        // The line number identifies the payment. Only one the module reports as existing has its
        // amount replaced and saved; the others are skipped and none is created.
        if (vb::CBool(reglement.appelle(QStringLiteral("Existe"), a))) {
            reglement.ecrit(QStringLiteral("vMontant"), l.value(QStringLiteral("Montant")));
            reglement.appelle(QStringLiteral("Ecrit"));
        }
    }
    s.FinProgress();
}

void ConvertitHistoriqueEuro()
{
    // The history gets the same line and header conversion as the current entries, but no
    // balancing vouchers after it.
    convertitPieces(QStringLiteral("HEcrEnt"), QStringLiteral("HEcritures"), QStringLiteral("Conversion historiques"));
}

bool ConvertitDossierEuro(int inutilise)
{
    (void)inutilise;
    // Guards against a second run, which would convert amounts already in euro. False means that
    // nothing was done, while a failure is raised as an error.
    if (core::dossier().MonnaieDossier == core::CodeEuro) return false;
    TransactionPoste transaction;
    // Without an open transaction the steps could not be undone, so no table is touched.
    if (!transaction.debutee()) vb::leveErreur(3034, QStringLiteral("La conversion Euro n'a pu commencer."));
    try {
        executeEtape(QStringLiteral("ConvertitEcrAnaEuro"), ConvertitEcrAnaEuro);
        executeEtape(QStringLiteral("ConvertitPiecesAutoEuro"), ConvertitPiecesAutoEuro);
        executeEtape(QStringLiteral("ConvertitBudgetsEuro"), ConvertitBudgetsEuro);
        executeEtape(QStringLiteral("ConvertitPlanCpEuro"), ConvertitPlanCpEuro);
        // Must stay ahead of ConvertitReglementsTiersEuro, which reads the converted lines.
        executeEtape(QStringLiteral("ConvertitEcrituresEuro"), ConvertitEcrituresEuro);
        executeEtape(QStringLiteral("ConvertitRapprochementEuro"), ConvertitRapprochementEuro);
        executeEtape(QStringLiteral("ConvertitReglementsTiersEuro"), ConvertitReglementsTiersEuro);
        executeEtape(QStringLiteral("ConvertitHistoriqueEuro"), ConvertitHistoriqueEuro);
        executeEtape(QStringLiteral("LieRubriquesFrancs"), [] { servicesConversion().LieRubriquesFrancs(); });
    } catch (const vb::Erreur&) {
        // The rollback comes first, then the progress display that the interrupted step left open
        // is closed. The error is rethrown so that the caller learns why the conversion ended.
        transaction.annule();
        servicesConversion().FinProgress();
        throw;
    }
    // A commit that fails is raised as an error, so true is returned only once the euro amounts
    // are saved.
    if (!transaction.valide()) vb::leveErreur(3034, QStringLiteral("La conversion Euro n'a pu être enregistrée."));
    servicesConversion().FinProgress();
    return true;
}

} // namespace company
