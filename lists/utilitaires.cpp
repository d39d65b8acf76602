/*
 * Words the question a list asks before acting on its rows, and answers small questions about
 * fields: which choosers offer them, how wide their column is, which other fields relations pair
 * them with. ConfirmeAction builds its French sentence from the noun helpers and touches the rows
 * only through ListeConfirmable. PrioriteChamp and AffectePriorites share one DAO property,
 * Priorite, used as a bit mask. No state is kept between calls, and DAO errors met in the priority
 * and relation functions end here as a false, a message or a shorter result.
 */
#include "lists/utilitaires.h"

#include "core/divers.h"
#include "core/msgboite.h"
#include "lists/requete.h"
#include "platform/dao/constantes.h"
#include "platform/vb/erreur.h"

namespace lists {

namespace {

    QString sansCrochets(QString nom)
    {
        return nom.remove(u'[').remove(u']').trimmed();
    }

    QString capitalise(const QString& mot)
    {
        const QString bas = mot.toLower();
        return bas.isEmpty() ? bas : bas.left(1).toUpper() + bas.mid(1);
    }

    // Endings are tested on a lower-case copy while the suffix goes on the word as given:
    // "journal" loses two letters and becomes "journaux", "bateau" takes an x, and a word in s or
    // x stays as it is.
    QString pluriel(const QString& mot)
    {
        const QString m = mot.toLower();
        if (m.endsWith(u'x') || m.endsWith(u's')) return mot;
        if (m.endsWith(QLatin1String("au"))) return mot + u'x';
        if (m.endsWith(QLatin1String("al"))) return mot.left(mot.size() - 2) + QStringLiteral("aux");
        return mot + u's';
    }

    QString article(const QString& nom, bool feminin)
    {
        // An empty name gives a null character, which passes neither test below, so the gender
        // alone decides.
        const QChar c = nom.isEmpty() ? QChar() : nom.at(0).toUpper();
        // Codes above 191 start at the accented capitals: "écriture" gives É (201), hence "de
        // l'écriture".
        if (QStringLiteral("AEIOUY").contains(c) || c.unicode() > 191) return QStringLiteral("de l'");
        return feminin ? QStringLiteral("de la ") : QStringLiteral("du ");
    }

} // namespace

QString PlurielNom(const QString& nom)
{
    // Empty pieces are kept, so doubled spaces survive the join.
    QStringList mots = nom.split(u' ');
    for (QString& m : mots) {
        if (!m.isEmpty()) m = pluriel(m);
    }
    return mots.join(u' ');
}

bool ConfirmeAction(ListeConfirmable& liste, const DemandeConfirmation& d)
{
    const QString titre = capitalise(d.action);
    const QString action = d.action.toLower();
    const QString nom = d.nom.toLower();
    const QString e = d.feminin ? QStringLiteral("e") : QString();
    const QString participe = QStringLiteral(" sélectionné") + e;
    const QString adjectif = QStringLiteral(" courant") + e;
    // Marks are tested before the total. Three marked rows, "suppression" and "compte" give
    // "Confirmez-vous la suppression", then "des 3 comptes sélectionnés ?" after the @.
    const long n = liste.NbrSelect();
    QString question = QStringLiteral("?#Confirmez-vous la ") + action + u'@';
    if (n > 1) {
        question += QStringLiteral("des ") + QString::number(n) + u' ' + PlurielNom(nom) + participe + u's';
    } else if (n == 1) {
        question += article(nom, d.feminin) + nom + participe;
    } else if (liste.NbrTotal() == 0) {
        core::MsgBoite(
            QStringLiteral("!#") + titre + QStringLiteral(" impossible : la liste est vide..."), titre);
        return false;
    } else if (d.toutSiAucun) {
        question += (d.feminin ? QStringLiteral("de toutes les ") : QStringLiteral("de tous les "))
            + PlurielNom(nom) + QStringLiteral(" de la liste");
    } else {
        question += article(nom, d.feminin) + nom + adjectif;
    }
    question += QStringLiteral(" ?");
    if (!d.complement.isEmpty()) question += QStringLiteral("@@") + d.complement;
    if (core::MsgBoite(question, titre, QStringLiteral("&Oui;-+&Non"), d.aide) != 1) return false;
    // `action` is already in lower case, so the prefix matches however the caller wrote it. For
    // another action, or without supprimeMaintenant, the list is left alone and the yes is only
    // reported.
    if (d.supprimeMaintenant && action.startsWith(QLatin1String("suppr"))) {
        if (n > 0)
            liste.DeleteSelect();
        else
            liste.Delete();
    }
    return true;
}

bool PrioriteChamp(const dao::Database& db, const QString& table, const QString& champ, int niveau)
{
    try {
        const int valeur = vb::CInt(
            db.tableDefs()(table).fields()(champ).properties()(QStringLiteral("Priorite")).Value());
        // The range is checked before the shift, since shifting by a negative count is undefined.
        // A value of 5 holds levels 0 and 2 (1 + 4).
        if (niveau < 0 || niveau > 2) return false;
        return (valeur & (1 << niveau)) != 0;
    } catch (const vb::Erreur&) {
        return false;
    }
}

QString AffectePriorites(
    dao::Database& db, const QString& table, const QString& champ, const QList<int>& niveaux)
{
    // Levels 0 and 2 give 1 | 4 = 5. Levels out of range are skipped, so a list holding no valid
    // one writes 0, unlike the empty list, which writes 7.
    int valeur = niveaux.isEmpty() ? 7 : 0;
    for (int n : niveaux) {
        if (n >= 0 && n <= 2) valeur |= 1 << n;
    }
    try {
        dao::Field f = db.tableDefs()(table).fields()(champ);
        try {
            f.properties().Append(
                f.CreateProperty(QStringLiteral("Priorite"), dao::dbInteger, vb::Variant(short(valeur))));
        } catch (const vb::Erreur& e) {
            // 3367 means the property already exists, and its value is then replaced. Another
            // error goes on to the outer handler, which shows it and returns its text.
            if (e.numero() != 3367) throw;
            f.properties()(QStringLiteral("Priorite")).setValue(vb::Variant(short(valeur)));
        }
        return {};
    } catch (const vb::Erreur& e) {
        core::MsgBoite(
            QStringLiteral("!#") + e.description(), QStringLiteral("Affectation dynamique des priorités"));
        return e.description();
    }
}

QString TexteTypeChamp(int type, int taille)
{
    switch (type) {
    case dao::dbBoolean:
        return QStringLiteral("Non");
    case dao::dbByte:
        return QStringLiteral("255");
    case dao::dbInteger:
        return QStringLiteral("-32768");
    case dao::dbLong:
    case dao::dbCurrency:
    case dao::dbDouble:
        return QStringLiteral("999 999 999.99");
    case dao::dbSingle:
        return QStringLiteral("999 999.99");
    case dao::dbMemo:
        return QString(30, u'A');
    default:
        return QString(qBound(1, taille, 30), u'A');
    }
}

int LargeurParDefaut(int type, int taille)
{
    // The product comes before the integer division: a dbLong sample has 14 characters, 14 * 19 /
    // 3 = 88, plus 4 gives 92.
    return int(TexteTypeChamp(type, taille).size()) * 19 / 3 + 4;
}

QString ListeDesValeurs(const dao::Database& db, const QString& reference, const QString& tablePrincipale)
{
    const int point = reference.lastIndexOf(u'.');
    if (point < 0) return {};
    const QString table = sansCrochets(reference.left(point));
    const QString champ = sansCrochets(reference.mid(point + 1));
    // The relations are read only when the field belongs to the list's own table.
    const bool offerte = table.compare(tablePrincipale, Qt::CaseInsensitive) != 0
        || !ChampsLiesParRelation(db, reference).isEmpty();
    return offerte ? core::TableDeVue(table, champ) : QString();
}

QStringList ChampsLiesParRelation(const dao::Database& db, const QString& reference)
{
    const int point = reference.lastIndexOf(u'.');
    if (point < 0) return {};
    const QString table = sansCrochets(reference.left(point));
    const QString champ = sansCrochets(reference.mid(point + 1));
    const auto meme
        = [](const QString& a, const QString& b) { return a.compare(b, Qt::CaseInsensitive) == 0; };
    QStringList lies;
    try {
        const dao::Relations relations = db.relations();
        for (int i = 0; i < relations.Count(); ++i) {
            const dao::Relation r = relations(i);
            const dao::Fields champs = r.fields();
            for (int j = 0; j < champs.Count(); ++j) {
                const dao::Field f = champs(j);
                // A field pair adds one entry at most: when both sides match, as in a table
                // related to itself, the foreign side is taken. An error stops the scan and keeps
                // the fields found so far.
                if (meme(r.Table(), table) && meme(f.Name(), champ))
                    lies << NomComplet(r.ForeignTable(), f.ForeignName());
                else if (meme(r.ForeignTable(), table) && meme(f.ForeignName(), champ))
                    lies << NomComplet(r.Table(), f.Name());
            }
        }
    } catch (const vb::Erreur&) {
    }
    return lies;
}

QString ReferenceNormalisee(QString reference)
{
    reference = reference.toUpper();
    // Spaces inside names go too ("[T].[Mon Champ]" gives "T.MONCHAMP"), so the result serves for
    // comparing and not as a reference in SQL.
    reference.remove(u'[').remove(u']').remove(u' ');
    return reference;
}

} // namespace lists
