/*
 * Turns up to two sorts and a few filter lines into the condition and order of an SQL statement,
 * and checks what the user types in them. TableEdition has to come first, since its first table
 * serves to resolve the field references. Prepare then proposes a first sort and remembers it, so
 * that IsDataInFiltre and SuppressionPossible can tell the user's own choices from the proposal.
 * ChoisitChamp, VerifieValeur and ValeurChoisie change one line in place; sqlwhere and SqlOrder
 * read the lines and sorts as they stand.
 */
#include "lists/filtre.h"

#include "core/modbase.h"
#include "platform/dao/constantes.h"
#include "platform/vb/dates.h"
#include "platform/vb/erreur.h"
#include "platform/vb/nombres.h"

namespace lists {

namespace {

    // The test on the opening bracket keeps a name that already has brackets from being wrapped
    // twice.
    QString entreCrochets(const QString& nom)
    {
        return nom.contains(u' ') && !nom.startsWith(u'[') ? u'[' + nom + u']' : nom;
    }

    // One item checked by the field's type: "" when accepted; `item` may be corrected.
    QString verifieItem(int type, QString& item)
    {
        switch (type) {
        case dao::dbBoolean: {
            const QString v = item.trimmed().toUpper();
            if (v == QLatin1String("0") || v == QLatin1String("-1") || v == QLatin1String("TRUE")
                || v == QLatin1String("FALSE") || v == QLatin1String("VRAI") || v == QLatin1String("FAUX"))
                return {};
            return QStringLiteral(
                "!#Seules les saisies '0', '-1', @'True', 'False', 'Vrai' et 'Faux' sont acceptées.");
        }
        case dao::dbInteger:
        case dao::dbLong:
        case dao::dbCurrency:
        case dao::dbSingle:
        case dao::dbDouble: {
            // The first point becomes a comma before the test, so "12.5" is tested and handed back
            // as "12,5".
            const qsizetype point = item.indexOf(u'.');
            if (point >= 0) item[point] = u',';
            if (!vb::IsNumeric(vb::Variant(item.trimmed())))
                return QStringLiteral("!#Le format saisi doit être de type numérique.");
            return {};
        }
        case dao::dbDate:
            if (!vb::IsDate(vb::Variant(item.trimmed())))
                return QStringLiteral("!#Le format saisi doit être de type date.");
            return {};
        // Types without a case, text among them, are accepted as typed.
        default:
            return {};
        }
    }

} // namespace

void FiltreEdition::TableEdition(const QString& tables)
{
    m_tables.clear();
    for (const QString& t : tables.split(u';', Qt::SkipEmptyParts)) {
        // Parts made only of blanks do not count towards the three: "Lignes Ecr; ;Comptes" gives
        // "[Lignes Ecr]" and "Comptes".
        if (m_tables.size() == 3) break;
        if (!t.trimmed().isEmpty()) m_tables << entreCrochets(t.trimmed());
    }
}

void FiltreEdition::Prepare(const dao::Database& db)
{
    if (ClassementInvisible) {
        ClassementNomChamp.clear();
        m_proposee.clear();
        return;
    }
    const QString table = m_tables.value(0);
    QString nom = ClassementNomChamp;
    QString libelle;
    try {
        QString brut = table;
        // DAO looks a table up by its bare name, so the brackets put on by TableEdition come off
        // again.
        if (brut.startsWith(u'[')) brut = brut.mid(1, brut.size() - 2);
        const dao::TableDef t = db.tableDefs()(brut);
        const dao::Field f
            = nom.isEmpty() ? t.fields()(0) : t.fields()(QString(nom).remove(u'[').remove(u']'));
        if (nom.isEmpty()) nom = f.Name();
        const vb::Variant clair = core::LitPropriete(f.properties(), QStringLiteral("NomClair"));
        libelle = clair.isNull() || clair.isEmpty() ? f.Name() : vb::CStr(clair);
    } catch (const vb::Erreur&) {
        // When the table or the field cannot be read, the given name serves as its own label; an
        // empty name then leaves no proposal.
        libelle = nom;
    }
    ClassementNomChamp = entreCrochets(nom);
    m_proposee = ClassementNomChamp.isEmpty() ? QString() : table + u'.' + ClassementNomChamp;
    m_libelleProposee = libelle;
    // Filled only when empty, so a sort chosen earlier survives a second call.
    if (tris[0].reference.isEmpty() && !m_proposee.isEmpty()) {
        tris[0].reference = m_proposee;
        tris[0].libelle = libelle;
    }
}

bool FiltreEdition::IsDataInFiltre() const
{
    if (!ClassementInvisible) {
        if (!tris[1].reference.isEmpty()) return true;
        // The direction counts only when a field is proposed; without a proposal, a first sort
        // that has no field is no change, whichever way it points.
        if (tris[0].reference != m_proposee || (!m_proposee.isEmpty() && tris[0].descendant)) return true;
    }
    for (const LigneFiltre& l : lignes)
        if (!l.reference.isEmpty() || !l.valeur.isEmpty()) return true;
    return false;
}

QString FiltreEdition::sqlwhere(const dao::Database& db) const
{
    QList<LigneFiltre> l;
    // A line with a field but no value still goes to ConstruitSql; only lines without a field are
    // dropped.
    for (const LigneFiltre& ligne : lignes)
        if (!ligne.reference.isEmpty()) l << ligne;
    if (l.isEmpty()) return {};
    QString from = QStringLiteral("From ") + m_tables.value(0) + u' ';
    return ConstruitSql(db, l, from, m_tables.value(0)).where;
}

QString FiltreEdition::SqlOrder() const
{
    if (ClassementInvisible) return {};
    QStringList tri;
    // A first sort descending and a second ascending give for example "Comptes.Numero
    // DESC,Comptes.Nom".
    for (const Tri& t : tris)
        if (!t.reference.isEmpty()) tri << t.reference + (t.descendant ? QStringLiteral(" DESC") : QString());
    return tri.join(u',');
}

bool FiltreEdition::SuppressionPossible() const
{
    // The first sort counts only when nothing was proposed; with a proposal in place, it takes a
    // second sort or a filter field to offer the deletion.
    if (!ClassementInvisible
        && ((!tris[0].reference.isEmpty() && m_proposee.isEmpty()) || !tris[1].reference.isEmpty()))
        return true;
    for (const LigneFiltre& l : lignes)
        if (!l.reference.isEmpty()) return true;
    return false;
}

void FiltreEdition::Supprime()
{
    // ClassementNomChamp is kept, so the next Prepare can propose the same first sort again.
    for (Tri& t : tris)
        t = Tri {};
    for (LigneFiltre& l : lignes)
        l = LigneFiltre {};
}

void FiltreEdition::ChoisitChamp(
    const dao::Database& db, int ligne, const QString& libelle, const QString& reference)
{
    if (ligne < 0 || ligne >= LignesFiltre) return;
    LigneFiltre& l = lignes[ligne];
    if (libelle.trimmed().isEmpty() || reference.isEmpty()) {
        l = LigneFiltre {};
        return;
    }
    l.reference = reference;
    ChampCatalogue c;
    // The operator follows the field's type; a reference that cannot be resolved is still kept,
    // with ">=" as its operator.
    l.operateur = DecoupeChamp(db, reference, c, m_tables.value(0)) ? OperateurParDefaut(c.type)
                                                                    : QStringLiteral(">=");
    l.valeur.clear();
}

QString FiltreEdition::VerifieValeur(const dao::Database& db, int ligne)
{
    if (ligne < 0 || ligne >= LignesFiltre) return {};
    LigneFiltre& l = lignes[ligne];
    if (l.reference.isEmpty()) {
        l.valeur.clear();
        return {};
    }
    if (l.valeur.isEmpty()) return {};
    ChampCatalogue c;
    // Without a resolved field there is no type to check against, so the value is accepted as it
    // is.
    if (!DecoupeChamp(db, l.reference, c, m_tables.value(0))) return {};
    const bool liste = l.operateur == QLatin1String("Dans") || l.operateur == QLatin1String("Comme");
    QStringList items;
    if (l.operateur == QLatin1String("Entre")) {
        items = l.valeur.split(u',');
        if (items.size() != 2) {
            l.valeur.clear();
            return QStringLiteral("!#Erreur dans la formule 'ENTRE', on ne peut entrer que deux valeurs "
                                  "séparées@ par une virgule.");
        }
    } else if (liste) {
        items = l.valeur.split(u',');
    } else {
        items = { l.valeur };
    }
    for (QString& item : items) {
        const QString message = verifieItem(c.type, item);
        if (!message.isEmpty()) {
            l.valeur.clear();
            return message;
        }
    }
    // A boolean under "Entre" is refused here every time, since two items were required above.
    // Under "Dans" or "Comme" a single one passes: "Dans" with "Vrai" becomes "=" with "Vrai".
    if (c.type == dao::dbBoolean && (liste || l.operateur == QLatin1String("Entre"))) {
        if (items.size() > 1) {
            l.valeur.clear();
            return QStringLiteral(
                "!#On ne peut pas sélectionner des booleens@ avec les opérateurs 'COMME', 'ENTRE' et 'DANS'");
        }
        if (liste) l.operateur = QStringLiteral("=");
    }
    // A single number is written back with its decimal comma.
    if (items.size() == 1 && c.type >= dao::dbInteger && c.type <= dao::dbDouble && c.type != dao::dbByte)
        l.valeur = items.first();
    return {};
}

void FiltreEdition::ValeurChoisie(int ligne, const vb::Variant& identifiant)
{
    if (ligne < 0 || ligne >= LignesFiltre || identifiant.isNull()) return;
    LigneFiltre& l = lignes[ligne];
    const QString id = vb::CStr(identifiant);
    // Under "Entre", choosing 20 after "10" gives "10,20"; choosing 30 next finds the comma and
    // starts over with "30". Under "Dans" the same choices give "10,20,30".
    if (l.operateur == QLatin1String("Entre") && !l.valeur.isEmpty() && !l.valeur.contains(u','))
        l.valeur += u',' + id;
    else if (l.operateur == QLatin1String("Dans") && !l.valeur.isEmpty())
        l.valeur += u',' + id;
    else
        l.valeur = id;
}

} // namespace lists
