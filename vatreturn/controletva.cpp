/*
 * Checks a filled VAT return before it is accepted and gives the user one message for the first
 * thing found wrong. ControleTVA runs five stages in a fixed order: edition year, header fields,
 * arithmetic, period texts, then checks between lines and forms. Each stage reads the rubrics by
 * form and code, compares them with the rules held in the tables at the top, and answers false
 * with the message set. A rubric missing from the definitions is not a user error and raises an
 * exception instead. The rules of annex A apply only when the caller asks for them.
 */
#include "vatreturn/controletva.h"

#include "vatreturn/calcultva.h"
#include "vatreturn/itemrubrique.h"
#include "vatreturn/rapport.h"
#include "vatreturn/valeurs.h"

#include <QStringList>

#include <initializer_list>

namespace vatreturn {

using rapport::Operation;
using rapport::UniteControle;

namespace {

    // The two forms reuse the same codes for different things: HB of the CA3 is part of the
    // deductible tax, HB of the annex is a total of assimilated taxes. The prefix alone tells them
    // apart, so passing the wrong one reads another amount without any error.
    const QString kCA3 = QStringLiteral("CA3");
    const QString kAnnexe = QStringLiteral("CA3A");

    // Leading and trailing characters of codes 0 to 32 removed (Qt's trimming knows other blanks).
    QString Rogne(const QString& texte)
    {
        qsizetype debut = 0;
        qsizetype fin = texte.size();
        while (debut < fin && texte.at(debut).unicode() <= 32)
            ++debut;
        while (fin > debut && texte.at(fin - 1).unicode() <= 32)
            --fin;
        return texte.mid(debut, fin - debut);
    }

    // A month name outside 1 to 12 is the empty text, whatever integer asks for it.
    QString MoisCourt(int mois, bool avecPoint)
    {
        return mois >= 1 && mois <= 12 ? GetShortMonthName(static_cast<std::uint16_t>(mois), avecPoint)
                                       : QString();
    }

    // How a field's length is judged: up to the limit, exactly the limit, or not at all.
    enum class Longueur { AuPlus, Exacte, Aucune };

    // One header field to test. The absence message serves only mandatory fields; the length
    // message is the prefix, the length defined for the rubric, then the suffix. The limit is
    // therefore not in this table but in the definitions file.
    struct Zone
    {
        const char* code;
        bool obligatoire;
        const char* absente;
        Longueur regle;
        const char* prefixe;
        const char* suffixe;
    };

    // The leading space separates the word from the number put before it.
    constexpr const char* kMaximum = " caractères maximum";
    constexpr const char* kCaracteres = " caractères";

    // The mandatory header fields of form CA3, in the order they are tested.
    const Zone kZones[] = {
        { "AAPERIODEDECL", true, "La période de déclaration doit être précisée", Longueur::AuPlus,
            "La période de déclaration doit contenir ", kMaximum },
        { "AADEPOTJOUR", true, "Le jour limite de dépôt doit être précisé", Longueur::Aucune, "", "" },
        { "AADEPOTMOIS", true, "Le mois limite de dépôt doit être précisée", Longueur::AuPlus,
            "Le mois limite de dépôt doit contenir ", kMaximum },
        { "AATRESORNOM", true, "Le nom du service du Trésor Publique doit être précisé", Longueur::AuPlus,
            "Le nom du service du Trésor Publique doit contenir ", kMaximum },
        { "AATRESORADRESSE", true, "L'adresse du service du Trésor Publique doit être précisée",
            Longueur::AuPlus, "L'adresse du service du Trésor Publique doit contenir ", kMaximum },
        { "AATRESORADRESSESUITE", false, "", Longueur::AuPlus,
            "L'adresse(suite) du service du Trésor Publique doit contenir ", kMaximum },
        { "AATRESORCPVILLE", true,
            "Le Code Postal et la ville du service du Trésor Publique doivent être précisés",
            Longueur::AuPlus, "Le Code Postal et la ville du service du Trésor Publique doivent contenir ",
            kMaximum },
        { "AATIERSNOM", true, "Le nom de l'entreprise doit être précisé", Longueur::AuPlus,
            "Le nom de l'entreprise doit contenir ", kMaximum },
        { "AATIERSADRESSE", true, "L'adresse de l'entreprise doit être précisée", Longueur::AuPlus,
            "L'adresse de l'entreprise doit contenir ", kMaximum },
        { "AATIERSADRESSESUITE", false, "", Longueur::AuPlus,
            "L'adresse(suite) de l'entreprise doit contenir ", kMaximum },
        { "AATIERSCPVILLE", true, "Les Code Postal et ville de l'entreprise doivent être précisés",
            Longueur::AuPlus, "Le Code Postal et la ville de l'entreprise doivent contenir ", kMaximum },
        { "AARECETTE", true, "Le numéro de recette doit être précisé", Longueur::Exacte,
            "Le numéro de recette doit contenir ", kCaracteres },
        { "AANUMDOSSIER", true, "Le numéro de dossier doit être précisé", Longueur::Exacte,
            "Le numéro de dossier doit contenir ", kCaracteres },
        { "AACLE", true, "La clé doit être précisée", Longueur::Exacte, "La clé doit contenir ",
            kCaracteres },
        { "AAPERIODE", true, "La période doit être précisée", Longueur::Exacte, "La période doit contenir ",
            kCaracteres },
        { "AACDI", true, "Le CDI doit être précisé", Longueur::Exacte, "Le CDI doit contenir ", kCaracteres },
        // At most, yet its message ends without "maximum".
        { "AACODESERVICE", true, "Le code de service doit être précisé", Longueur::AuPlus,
            "Le code de service doit contenir ", kCaracteres },
        { "AAREGIME", true, "Le code de régime doit être précisé", Longueur::Exacte,
            "Le code de régime doit contenir ", kCaracteres },
        { "AAINTRACOMMUNAUTAIRE", true, "Le numéro de TVA intracommunautaire doit être précisé",
            Longueur::Exacte, "Le numéro de TVA intracommunautaire doit contenir ", kCaracteres },
    };

    // A tax against its base and rate: Round(base x rate) is the tax, unless both are 0.
    struct Taux
    {
        const char* base;
        const char* taxe;
        double taux;
        const char* message;
    };

    // A base FL of 1000 calls for a tax GL of 196, and a base FB of 200 for a tax GB of 11. The
    // order of the rows decides which message comes first when several are wrong.
    const Taux kTauxCA3[] = {
        { "FL", "GL", 0.196, "Incohérence arithmétique entre base et taxe due à 19,6%" },
        { "FB", "GB", 0.055, "Incohérence arithmétique entre base et taxe due à 5,5%" },
        { "FM", "GM", 0.085, "Incohérence arithmétique entre base et taxe due à 8,5%" },
        { "FN", "GN", 0.021, "Incohérence arithmétique entre base et taxe due à 2,1%" },
    };

    // The same rule for the annex. A rate can appear in several rows, as 2.1 % does for France and
    // for Corsica, since each territory has its own pair of rubrics and its own message.
    const Taux kTauxAnnexe[] = {
        { "BB", "CB", 0.021,
            "Annexe A: Incohérence arithmétique des opérations imposables en France entre base et taxe due à "
            "2,10%" },
        { "BE", "CE", 0.009,
            "Annexe A: Incohérence arithmétique des opérations imposables en Corse entre base et taxe due à "
            "0,90%" },
        { "BF", "CF", 0.021,
            "Annexe A: Incohérence arithmétique des opérations imposables en Corse entre base et taxe due à "
            "2,10%" },
        { "BJ", "CJ", 0.08,
            "Annexe A: Incohérence arithmétique des opérations imposables en Corse entre base et taxe due à "
            "8%" },
        { "BK", "CK", 0.13,
            "Annexe A: Incohérence arithmétique des opérations imposables en Corse entre base et taxe due à "
            "13%" },
        { "BP", "CP", 0.0105,
            "Annexe A: Incohérence arithmétique des opérations imposables dans les DOM entre base et taxe "
            "due à 1,05%" },
        { "BQ", "CQ", 0.0175,
            "Annexe A: Incohérence arithmétique des opérations imposables dans les DOM entre base et taxe "
            "due à 1,75%" },
    };

    // A term of a sum or of a balance: a rubric code and its sign.
    struct Terme
    {
        const char* code;
        int signe;
    };

    // A balance: the terms from 0, left to right, a result below 0 read as 0.
    struct Solde
    {
        std::initializer_list<Terme> termes;
        const char* resultat;
        const char* message;
    };

    // Credit and tax due are the two sides of one difference. With HG 500 and GH 300, JA must be
    // 200 and KA, which would be -200, must be 0. JC and KE then start from the JA and KA entered
    // on the form, which the earlier rows have already checked.
    const Solde kSoldes[] = {
        { { { "HG", 1 }, { "GH", -1 } }, "JA",
            "Le crédit de TVA ne correspond pas aux taxes dues et déductibles" },
        { { { "JA", 1 }, { "JB", -1 } }, "JC",
            "Le crédit à reporter ne correspond pas au crédit de TVA et au remboursement demandé" },
        { { { "GH", 1 }, { "HG", -1 } }, "KA",
            "La TVA nette due ne correspond pas aux taxes dues et déductibles" },
        { { { "KA", 1 }, { "KB", 1 }, { "KC", -1 }, { "KD", 1 } }, "KE",
            "Le total à payer ne correspond pas au détail qui le précède" },
    };

    // The old-rate rule's bounds: at most a third of the base, at least 2.1 % of it.
    struct AncienTaux
    {
        const char* base;
        const char* taxe;
        const char* superieur;
        const char* inferieur;
    };

    // One row for each territory: France, Corsica and the overseas departments. For a base of 3000
    // the tax must lie between 63 and 1000, bounds included.
    const AncienTaux kAnciensTauxAnnexe[] = {
        { "BC", "CC",
            "Annexe A: La Base H.T. et la Taxe due des Anciens taux sur opérations imposables en France "
            "correspondent "
            "à un taux supérieur au taux maximum",
            "Annexe A: La Base H.T. et la Taxe due des Anciens taux sur opérations imposables en France "
            "correspondent "
            "à un taux inférieur au taux minimum" },
        { "BM", "CM",
            "Annexe A: La Base H.T. et la Taxe due des Anciens taux sur opérations imposables en Corse "
            "correspondent "
            "à un taux supérieur au taux maximum",
            "Annexe A: La Base H.T. et la Taxe due des Anciens taux sur opérations imposables en Corse "
            "correspondent "
            "à un taux inférieur au taux minimum" },
        { "BR", "CR",
            "Annexe A: La Base H.T. et la Taxe due des Anciens taux sur opérations imposables dans les DOM "
            "correspondent à un taux supérieur au taux maximum",
            "Annexe A: La Base H.T. et la Taxe due des Anciens taux sur opérations imposables dans les DOM "
            "correspondent à un taux inférieur au taux minimum" },
    };

    // The rubrics of form CA3 a blank return must leave at 0.
    const char* const kNeant[]
        = { "CA", "CB", "CC", "CD", "CF", "CE", "DA", "DB", "DC", "DF", "DD", "DE", "FL", "GL", "FB", "GB",
              "FF", "GF", "FM", "GM", "FN", "GN", "FP", "GP", "FC", "GC", "FD", "GD", "GG", "GH", "GJ", "GK",
              "HA", "HB", "HC", "HH", "HD", "HG", "HE", "JA", "JB", "JC", "KA", "KB", "KC", "KD", "KE" };

    // Sets the message and gives the false that the checks return, so a failure is a single return
    // statement. The literals hold accented letters and are decoded as UTF-8, unlike the rubric
    // codes, which are plain ASCII.
    bool Echoue(QString& message, const char* texte)
    {
        message = QString::fromUtf8(texte);
        return false;
    }

} // namespace

// The rubric set is tested for null once here; the other methods use it without testing again. It
// must be filled before ControleTVA is called, as nothing here fills it.
TControleTVA::TControleTVA(TCalculTVA* calcul, const Edition& edition)
    : m_CalculTVA(calcul)
    , m_Edition(edition)
{
    Operation(UniteControle, "TControleTVA::TControleTVA", __LINE__, [&] {
        if (!m_CalculTVA) throw Exception(QStringLiteral("Aucun jeu de rubriques à contrôler"));
    });
}

TControleTVA::~TControleTVA() = default;

// Joins the form and the code into the long identifier and throws when no rubric has it, so a
// definitions file that lacks a rubric used by a rule stops the check with an exception rather
// than counting it as 0.
TItemRubrique& TControleTVA::Rubrique(const QString& imprime, const QString& code) const
{
    TItemRubrique* r = m_CalculTVA->GetRubriqueByIdLong(imprime + code);
    if (!r)
        throw Exception(QStringLiteral("La rubrique %1 est absente du fichier de définition des rubriques")
                            .arg(imprime + code));
    return *r;
}

double TControleTVA::Montant(const QString& imprime, const QString& code) const
{
    return Rubrique(imprime, code).GetAsDouble();
}

// Reads the CA3 only, and gives the text with its outer blanks; callers that must ignore those go
// through Rogne.
QString TControleTVA::Texte(const QString& code) const
{
    return Rubrique(kCA3, code).GetAsString();
}

// The stages are joined by &&, so the first failure ends the run and its message is the one kept;
// when all pass, the message is left untouched. The order is needed: ControleCoherence cuts the
// period at fixed places and counts on the header stage having checked that it is present and of
// the right length.
bool TControleTVA::ControleTVA(QString& message, bool avecAnnexe)
{
    return Operation(UniteControle, "TControleTVA::ControleTVA", __LINE__, [&] {
        // Set before the stages run, because ControleArithmetique and ControleIntercontrol read it
        // to decide whether to go on to the annex.
        m_AvecAnnexe = avecAnnexe;
        return ControleMillesime(message) && ControleZonesObligatoires(message)
            && ControleArithmetique(message) && ControleCoherence(message) && ControleIntercontrol(message);
    });
}

// Refuses a period later than the last year the edition covers; that last year itself passes.
bool TControleTVA::ControleMillesime(QString& message)
{
    return Operation(UniteControle, "TControleTVA::ControleMillesime", __LINE__, [&] {
        const QString periode = Texte(QStringLiteral("AAPERIODE"));
        // A period not given yet is the header check's to report ("La période doit être précisée"),
        // not a conversion failure here.
        if (Rogne(periode).isEmpty()) return true;
        // In the five-character code the year is the last two: "13207" gives "07", compared as 7.
        // A text of another length is converted whole.
        const QString annee = periode.size() == 5 ? periode.mid(3, 2) : periode;
        if (StrToInt(annee) > m_Edition.millesimeMaximal) {
            message = QStringLiteral("La période est postérieure à l'agrément du module de TVA (%1)")
                          .arg(m_Edition.anneeComplete());
            return false;
        }
        return true;
    });
}

// Tests the fields in table order and stops at the first wrong one. Values are trimmed first, so
// blanks alone count as absent and outer blanks do not count in the length.
bool TControleTVA::ControleZonesObligatoires(QString& message)
{
    return Operation(UniteControle, "TControleTVA::ControleZonesObligatoires", __LINE__, [&] {
        for (const Zone& zone : kZones) {
            const TItemRubrique& rubrique = Rubrique(kCA3, QString::fromLatin1(zone.code));
            const QString valeur = Rogne(rubrique.GetAsString());
            const int n = rubrique.Longueur();
            // Absence is tested before length, so an empty mandatory field gets its own message
            // and not the one about its size. An optional field left empty goes on to the length
            // rule and passes, having no characters.
            if (zone.obligatoire && valeur.isEmpty()) return Echoue(message, zone.absente);
            const bool fausse = (zone.regle == Longueur::AuPlus && valeur.size() > n)
                || (zone.regle == Longueur::Exacte && valeur.size() != n);
            if (fausse) {
                message
                    = QString::fromUtf8(zone.prefixe) + QString::number(n) + QString::fromUtf8(zone.suffixe);
                return false;
            }
        }
        return true;
    });
}

// Recomputes each tax, total and balance from the amounts on the form and compares it with the
// figure entered, CA3 first, then the annex.
bool TControleTVA::ControleArithmetique(QString& message)
{
    return Operation(UniteControle, "TControleTVA::ControleArithmetique", __LINE__, [&] {
        // True when the pair breaks the rule. A base with no tax is still tested, and so is a tax
        // with no base: a base of 0 with a tax of 50 fails, since 0 is not 50.
        const auto tauxFaux = [&](const QString& imprime, const Taux& regle) {
            const double base = Montant(imprime, QString::fromLatin1(regle.base));
            const double taxe = Montant(imprime, QString::fromLatin1(regle.taxe));
            if (base == 0 && taxe == 0) return false;
            const double produit = base * regle.taux;
            return Round(produit) != taxe;
        };
        const auto somme = [&](const QString& imprime, const QStringList& codes) {
            double total = 0;
            for (const QString& code : codes)
                total += Montant(imprime, code);
            return total;
        };
        // The comparison is exact, with no tolerance. That suits whole amounts, whose sums a
        // double holds exactly; amounts with decimals could differ by a binary rounding error.
        const auto total = [&](const QString& imprime, const QStringList& codes, const char* resultat) {
            return somme(imprime, codes) == Montant(imprime, QString::fromLatin1(resultat));
        };

        for (const Taux& regle : kTauxCA3)
            if (tauxFaux(kCA3, regle)) return Echoue(message, regle.message);
        // GD, the tax carried over from annex A, is one of the terms, so the annex reaches the
        // gross tax GH through it. ControleIntercontrol ties GD to the annex's own total.
        if (!total(kCA3, { "GL", "GB", "GF", "GM", "GN", "GP", "GC", "GD", "GG" }, "GH"))
            return Echoue(message,
                "La somme des taxes dues des lignes 08 à 15 est différente du total de TVA brute due");
        if (!total(kCA3, { "HA", "HB", "HC", "HD" }, "HG"))
            return Echoue(message,
                "La somme des TVA déductibles des lignes 19 à 22 est différente du total de TVA déductible");
        for (const Solde& solde : kSoldes) {
            double resultat = 0;
            for (const Terme& t : solde.termes)
                resultat = t.signe > 0 ? resultat + Montant(kCA3, QString::fromLatin1(t.code))
                                       : resultat - Montant(kCA3, QString::fromLatin1(t.code));
            // Only the final result is brought up to 0, not the steps. With KA 100, KB 50, KC 200
            // and KD 80 the running amount falls to -50 and ends at 30; cutting it at 0 on the way
            // would give 80.
            if (resultat < 0) resultat = 0;
            if (resultat != Montant(kCA3, QString::fromLatin1(solde.resultat)))
                return Echoue(message, solde.message);
        }
        if (!m_AvecAnnexe) return true;

        for (const Taux& regle : kTauxAnnexe)
            if (tauxFaux(kAnnexe, regle)) return Echoue(message, regle.message);
        if (!total(kAnnexe, { "BA", "BB", "BC", "BD", "BE", "BF", "BJ", "BK", "BM", "BP", "BQ", "BR" }, "BN"))
            return Echoue(message,
                "Annexe A: La somme des bases H.T des lignes 35 à 46 est différente du total de ces lignes");
        if (!total(kAnnexe, { "CA", "CB", "CC", "CD", "CE", "CF", "CJ", "CK", "CM", "CP", "CQ", "CR" }, "CN"))
            return Echoue(message,
                "Annexe A: La somme des Taxes dues des lignes 35 à 46 est différente du total de ces lignes");
        // The assimilated taxes: two places belong to the edition, the first of them added only
        // when the definitions hold it.
        const QStringList& propres = m_Edition.codesAnnexeTaxesAssimilees;
        const QString premier = CodeAnnexeDeclare(m_Edition, *m_CalculTVA, propres.value(0));
        const QString second = CodeAnnexeDeclare(m_Edition, *m_CalculTVA, propres.value(1));
        QStringList taxes { QStringLiteral("FA"), QStringLiteral("FB") };
        // Montant throws on a rubric the definitions do not hold. The optional code is therefore
        // looked up first and left out of the sum when it is absent; any other code in this place
        // is added without that test.
        if (!premier.isEmpty()
            && (premier != m_Edition.codeAnnexeFacultatif
                || m_CalculTVA->GetRubriqueByIdLong(kAnnexe + premier)))
            taxes << premier;
        taxes << QStringList { "HE", "FE", "FF", "FG", "JD", "FJ", "JB", "JC" };
        if (!second.isEmpty()) taxes << second;
        // HG, HH and HA here are rubrics of the annex, unrelated to those of the same code on the
        // CA3, because the sum is taken under the annex prefix.
        taxes << QStringList { "HG", "FP", "HF", "FR", "FS", "FT", "FU", "FV", "HH", "HI", "HL", "FZ", "HA",
            "X3" };
        if (!total(kAnnexe, taxes, "HB"))
            return Echoue(message,
                "Annexe A: La somme des Taxes assimilées des lignes 47 à 71 est différente du total de ces "
                "lignes");
        return true;
    });
}

// Decodes the period and checks the fields that restate it: the period in words, the regime and
// the month of deposit. The code reads as regime, then "3" and the quarter or a two-digit month,
// then the year, as FillRubriquesSpef in calcultva.cpp composes it.
bool TControleTVA::ControleCoherence(QString& message)
{
    return Operation(UniteControle, "TControleTVA::ControleCoherence", __LINE__, [&] {
        const QString periode = Texte(QStringLiteral("AAPERIODE"));
        const bool trimestre = periode.mid(1, 1) == QLatin1String("3");
        QString attendu;
        int dernierMois = 0;
        if (trimestre) {
            // "13207" gives quarter 2, so months 3 x 2 - 2 = 4 and 3 x 2 = 6, and the year 2007.
            // The words must name a whole calendar quarter: a title running from April to May does
            // not match.
            const int q = StrToInt(periode.mid(2, 1));
            attendu = QStringLiteral("TRIMESTRE ") + MoisCourt(3 * q - 2, true) + u'-'
                + MoisCourt(3 * q, true) + QStringLiteral(" 20") + periode.mid(3, 2);
            dernierMois = 3 * q;
        } else {
            // "10607" gives month 6 and year 2007. Here an impossible month raises an exception,
            // whereas an impossible quarter ends as a text that does not match.
            const int mois = StrToInt(periode.mid(1, 2));
            const int annee = 2000 + StrToInt(periode.mid(3, 2));
            if (mois < 1 || mois > 12)
                throw Exception(QStringLiteral("'%1' ne donne pas un mois correct").arg(periode));
            attendu
                = GetLongMonthName(static_cast<std::uint16_t>(mois), true) + u' ' + QString::number(annee);
            dernierMois = mois;
        }
        // The expected text goes into the message, so the user can copy the right wording.
        if (attendu != Rogne(Texte(QStringLiteral("AAPERIODEDECL")))) {
            message = QStringLiteral("La période ne correspond pas à la période déclarée en toutes lettres. "
                                     "Elle devrait être '")
                + attendu + u'\'';
            return false;
        }
        const QString regime = periode.left(1);
        // The two regime characters accepted are those FillRubriquesSpef derives from the regimes
        // EM and ET, and RM and RT.
        if (regime != QLatin1String("1") && regime != QLatin1String("7"))
            return Echoue(message,
                "Le premier caractère de la période ne correspond pas à un régime géré par le module de TVA");
        // The return is due in the month after the period: a quarter ending in June expects July,
        // and December, being 12 + 1 = 13, wraps round to January.
        int depot = dernierMois + 1;
        if (depot > 12) depot = 1;
        if (MoisCourt(depot, false) != Texte(QStringLiteral("AADEPOTMOIS")))
            return Echoue(message, "La période ne correspond pas au mois limite de dépôt");
        return true;
    });
}

// Compares lines that must agree with each other although each may be correct alone, first within
// the CA3, then between the CA3 and its annex.
bool TControleTVA::ControleIntercontrol(QString& message)
{
    return Operation(UniteControle, "TControleTVA::ControleIntercontrol", __LINE__, [&] {
        const auto ca3 = [&](const char* code) { return Montant(kCA3, QString::fromLatin1(code)); };
        // Gives the message to show, or null when the pair is acceptable; with neither amount
        // above 0 there is nothing to judge. For a base of 1000, a tax of 0 is under the minimum
        // of 21, and a tax of 400 is over the maximum of 333. A tax with no base is over a maximum
        // of 0.
        const auto ancienTauxFaux = [&](const QString& imprime, const AncienTaux& regle) -> const char* {
            const double base = Montant(imprime, QString::fromLatin1(regle.base));
            const double taxe = Montant(imprime, QString::fromLatin1(regle.taxe));
            if (!(base > 0 || taxe > 0)) return nullptr;
            if (taxe > Round(base / 3)) return regle.superieur;
            if (taxe < Round(base * 0.021)) return regle.inferieur;
            return nullptr;
        };

        // E1: every rubric of the list is read before the verdict.
        if (ca3("KF") != 0) {
            bool saisie = false;
            for (const char* code : kNeant)
                if (ca3(code) != 0) saisie = true;
            if (saisie)
                return Echoue(message,
                    "Des données sont saisies en page 2 bien que la coche 'déclaration néant' soit cochée");
        }
        const AncienTaux e2 { "FC", "GC",
            "Les informations Ancien taux correspondent à un taux supérieur au taux maximum",
            "Les informations Ancien taux correspondent à un taux inférieur au taux minimum" };
        if (const char* faute = ancienTauxFaux(kCA3, e2)) return Echoue(message, faute);
        const double cc = ca3("CC");
        const double cd = ca3("CD");
        // CD may equal CC but not exceed it: CC 100 with CD 150 is refused.
        if ((cc > 0 || cd > 0) && cd > cc)
            return Echoue(message,
                "La base H.T des acquisitions intracommunautaires est inférieure aux ventes à distance/ou "
                "opérations "
                "de montage");
        const double gh = ca3("GH");
        const double gj = ca3("GJ");
        const double gk = ca3("GK");
        // GJ and GK are each a part of the gross tax GH, so neither may exceed it. They are
        // compared one at a time, not added together: with GH 500, a GJ of 300 and a GK of 300
        // pass.
        if (gh > 0 || gj > 0 || gk > 0) {
            if (gh < gj)
                return Echoue(message,
                    "La ligne 'dont TVA sur acquisitions intracommunautaires' est supérieure au 'Total de la "
                    "TVA brute due'");
            if (gh < gk)
                return Echoue(message,
                    "La ligne 'dont TVA sur opérations à destination de Monaco' est supérieure au 'Total de "
                    "la TVA brute "
                    "due'");
        }
        // The base CC and the tax GJ go together. CC 200 with GJ 0 gives the first message, CC 0
        // with GJ 40 the second; when both are 0 there is nothing to compare.
        if (cc > 0 || gj > 0) {
            if (gj == 0)
                return Echoue(message,
                    "La ligne 'dont TVA sur acquisitions intracommunautaires' est vide malgrès la présence "
                    "d'une base H.T.");
            if (cc == 0)
                return Echoue(message,
                    "La ligne 'dont TVA sur acquisitions intracommunautaires' n'a pas de base H.T. "
                    "correspondante saisie");
        }
        if (!m_AvecAnnexe) return true;

        for (const AncienTaux& regle : kAnciensTauxAnnexe)
            if (const char* faute = ancienTauxFaux(kAnnexe, regle)) return Echoue(message, faute);
        // Three annex totals are carried to the CA3: BN to FD, CN to GD and HB to KB.
        // ControleArithmetique has already matched each of these totals with its detail lines, so
        // equality here ties the CA3 amounts to that detail.
        if (ca3("FD") != Montant(kAnnexe, QStringLiteral("BN")))
            return Echoue(message,
                "La base H.T de la ligne 14 de la CA3 est différente du total correspondant calculé sur "
                "l'annexe A");
        if (ca3("GD") != Montant(kAnnexe, QStringLiteral("CN")))
            return Echoue(message,
                "La taxe due de la ligne 14 de la CA3 est différente du total correspondant calculé sur "
                "l'annexe A");
        if (ca3("KB") != Montant(kAnnexe, QStringLiteral("HB")))
            return Echoue(message,
                "Les taxes assimilées de la ligne 29 de la CA3 sont différentes du total correspondant "
                "calculé sur "
                "l'annexe A");
        return true;
    });
}

} // namespace vatreturn
