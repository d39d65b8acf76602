#include "company/editeurpreferences.h"
#include "core/processus.h"

#include "core/formats.h"
#include "platform/vb/erreur.h"

namespace company {

namespace {

    constexpr int LongueurNote = 500;
    const QString kFin = QStringLiteral(";#F");

    QString sectionDe(const qorxml::Element& e)
    {
        return e.GetChildText(QStringLiteral("section"));
    }

} // namespace

ServicesPreferences& servicesPreferences()
{
    return core::ServiceOuDefaut<ServicesPreferences>();
}
void installeServicesPreferences(ServicesPreferences* services)
{
    core::processus().enregistre(services);
}

namespace {
    struct ListesPreferences
    {
        OuvreurListePreference ouvre;
    };
} // namespace

void installeOuvreurListePreference(OuvreurListePreference ouvreur)
{
    core::processus().etat<ListesPreferences>().ouvre = std::move(ouvreur);
}

bool OuvreListePreference(const QString& vue, const QString& proprietaire)
{
    const OuvreurListePreference& ouvre = core::processus().etat<ListesPreferences>().ouvre;
    return !vue.trimmed().isEmpty() && ouvre && ouvre(vue, proprietaire);
}

StyleLignePreference LignePreference::style() const
{
    constexpr long kMarine = 0x800000;
    StyleLignePreference s;
    if (Modifiable)
        s.couleur = ConditionRemplie && ParPoste ? kMarine : 0;
    else
        s.souligne = titre();
    return s;
}

// ---------------------------------------------------------------- the tree

QList<ElementArbrePreference> EditeurPreferences::ConstruitArbre()
{
    QList<ElementArbrePreference> arbre;
    const bool exclusion
        = !CodeExclusion.isEmpty() && m_magasin.GetPref(CodeExclusion, Parametre) == ValeurExclusion;
    DefinitionsPreferences& definitions = m_magasin.definitions();
    qorxml::Element courant;
    std::optional<int> base;
    for (;;) {
        TypeDefPreference d;
        try {
            if (!definitions.DefinitionSuivante(courant, d)) break;
        } catch (const vb::Erreur&) {
            // A definition that cannot be read is left out; the next one follows it.
            if (!courant) break;
            continue;
        }
        if (!d.visible) continue;
        if (exclusion && SectionsExclues.contains(d.section + QLatin1Char(';'))) continue;
        const bool dedans
            = Section.isEmpty() || QString(d.section + QLatin1Char('/')).contains(Section + QLatin1Char('/'));
        if (d.niv == -1) {
            const qorxml::Element parent = courant.Parent();
            const bool enveloppe = parent && !(parent == definitions.racine());
            if (arbre.isEmpty() && dedans && enveloppe) {
                base = parent.GetChildText(QStringLiteral("niv")).toInt();
                arbre.append({ parent.GetChildText(QStringLiteral("nom")), 1, sectionDe(parent), false });
            }
            continue;
        }
        if (!dedans) continue;
        if (!base) base = d.niv;
        arbre.append({ d.nom, d.niv - *base + 1, d.section, false });
    }
    for (int i = 0; i + 1 < arbre.size(); ++i)
        arbre[i].sousElements = arbre.at(i + 1).retrait > arbre.at(i).retrait;
    return arbre;
}

// ---------------------------------------------------------------- the grid

QString EditeurPreferences::FormatGrille(const QString& fmts)
{
    if (!fmts.startsWith(QLatin1Char('{'))) return fmts;
    QString f = fmts;
    const qsizetype fin = f.indexOf(kFin);
    if (fin >= 0) f = f.left(fin);
    f = core::TraduitFormat(f);
    if (f.startsWith(QLatin1Char('\''))) f.remove(0, 1);
    return fin >= 0 ? f + kFin : f;
}

int EditeurPreferences::TypeSaisieDe(const QString& types)
{
    if (types == QLatin1String("D")) return 2;
    if (types == QLatin1String("H")) return 5;
    if (types == QLatin1String("M")) return 3;
    if (types == QLatin1String("N")) return 1;
    if (types == QLatin1String("C")) return 4;
    return 0;
}

bool EditeurPreferences::dansSection(const QString& section) const
{
    if (Section.isEmpty()) return true;
    const QString s = Section.toUpper();
    const QString d = section.toUpper();
    if (QString(d + QLatin1Char('/')).contains(s + QLatin1Char('/'))) return true;
    return s.contains(QLatin1Char('@')) && QString(s + QLatin1Char('@')).contains(d + QLatin1Char('@'));
}

void EditeurPreferences::ajouteDefinition(const qorxml::Element& e, QList<LignePreference>& lignes)
{
    TypeDefPreference d;
    try {
        d = m_magasin.definitions().ChargeDefPreferences(e);
    } catch (const vb::Erreur&) {
        return; // left out with everything inside it
    }
    if (!d.visible) return;
    if (dansSection(d.section)) {
        LignePreference l;
        l.nom = d.nom;
        l.id = d.id;
        l.condition = d.condition;
        l.note = d.note.left(LongueurNote);
        l.testervaleur = d.testervaleur;
        l.ParPoste = d.perso;
        l.Modifiable = PersonnalisationRefusee ? d.perso : d.modifs;
        l.Vue = d.vue;
        l.Format = FormatGrille(d.fmts);
        l.TypeSaisie = TypeSaisieDe(d.types);
        l.ConditionRemplie = EvalueCondition(d.condition);
        if (!l.titre()) {
            std::optional<bool> parPoste = d.perso;
            l.valeur = m_magasin.MoteurPreference(d.id, parPoste, std::nullopt, d.vdf, Parametre);
        }
        lignes.append(l);
    }
    for (const qorxml::Element& enfant : e.Children(QStringLiteral("pref")))
        ajouteDefinition(enfant, lignes);
}

QList<LignePreference> EditeurPreferences::RemplitGrille()
{
    QList<LignePreference> lignes;
    const qorxml::Element racine = m_magasin.definitions().racine();
    if (!racine) return lignes;
    for (const qorxml::Element& e : racine.Children())
        ajouteDefinition(e, lignes);
    return lignes;
}

bool EditeurPreferences::EvalueCondition(const QString& condition, const QString& enAttente)
{
    if (condition.isEmpty()) return true;
    const QString attente = QLatin1Char(';') + enAttente;
    for (const QString& paire : condition.split(QLatin1Char(';'))) {
        const qsizetype egal = paire.indexOf(QLatin1Char('='));
        const QString code = egal < 0 ? paire : paire.left(egal);
        if (code.isEmpty()) return true;
        const QString attendu = egal < 0 ? QString() : paire.mid(egal + 1);
        QString valeur;
        const QString cle = QLatin1Char(';') + code + QLatin1Char('=');
        const qsizetype i = attente.indexOf(cle);
        if (i >= 0) {
            const qsizetype debut = i + cle.size();
            const qsizetype fin = attente.indexOf(QLatin1Char(';'), debut);
            valeur = attente.mid(debut, fin < 0 ? -1 : fin - debut);
        } else {
            valeur = m_magasin.GetPref(code, Parametre);
        }
        if (valeur != attendu) return false;
    }
    return true;
}

QString EditeurPreferences::PairesEnAttente(const QList<LignePreference>& lignes, int premiere)
{
    QString r;
    auto ajoute = [&](const LignePreference& l) {
        if (!l.titre()) r += l.id + QLatin1Char('=') + l.valeur + QLatin1Char(';');
    };
    if (premiere >= 0 && premiere < lignes.size()) ajoute(lignes.at(premiere));
    for (int i = 0; i < lignes.size(); ++i)
        if (i != premiere) ajoute(lignes.at(i));
    return r;
}

bool EditeurPreferences::ValeurChangee(QList<LignePreference>& lignes, int i, const QString& ancienne)
{
    LignePreference& l = lignes[i];
    if (l.valeur == ancienne) return true;
    if (l.testervaleur && !servicesPreferences().ControlePreference(l.id, ancienne, l.valeur)) {
        l.valeur = ancienne;
        return false;
    }
    recalculeConditions(lignes, i);
    return true;
}

void EditeurPreferences::recalculeConditions(QList<LignePreference>& lignes, int i)
{
    const QString attente = PairesEnAttente(lignes, i);
    for (int j = 0; j < lignes.size(); ++j)
        if (j != i && lignes.at(j).Modifiable)
            lignes[j].ConditionRemplie = EvalueCondition(lignes.at(j).condition, attente);
}

bool EditeurPreferences::ValeurDefaut(QList<LignePreference>& lignes, int i)
{
    if (i < 0 || i >= lignes.size() || !lignes.at(i).saisissable() || lignes.at(i).titre()) return false;
    QString vdf;
    bool perso = false;
    m_magasin.definitions().DefautPreference(lignes.at(i).id, vdf, perso);
    const QString ancienne = lignes.at(i).valeur;
    if (lignes.at(i).testervaleur
        && !servicesPreferences().ControlePreference(lignes.at(i).id, ancienne, vdf))
        return false;
    lignes[i].valeur = vdf;
    recalculeConditions(lignes, i);
    return true;
}

void EditeurPreferences::EcritValeurs(const QList<LignePreference>& lignes)
{
    const QString avant = m_magasin.Parametre;
    m_magasin.Parametre = Parametre;
    try {
        for (const LignePreference& l : lignes)
            if (!l.titre()) m_magasin.PutPref(l.id, l.valeur);
    } catch (const vb::Erreur&) {
        m_magasin.Parametre = avant;
        throw;
    }
    m_magasin.Parametre = avant;
}

// ---------------------------------------------------------------- the printed list

QString EditeurPreferences::ValeurImprimee(const QString& format, const QString& valeur, const QString& type)
{
    if (type != QLatin1String("M")) return QString(valeur).replace(QLatin1Char(','), QStringLiteral(", "));
    const QString liste = format.startsWith(QLatin1Char('{')) ? FormatGrille(format) : format;
    const QString cherche = QLatin1Char('&') + valeur.toUpper();
    for (QString option : liste.split(QLatin1Char(';'))) {
        if (!option.toUpper().contains(cherche)) continue;
        const qsizetype marque = option.indexOf(QLatin1String("#F"));
        if (marque >= 0) option = option.left(marque);
        return option.remove(QLatin1Char('&')).toUpper();
    }
    return valeur;
}

QString EditeurPreferences::TexteNote(const QString& note)
{
    QString r;
    for (qsizetype i = 0; i < note.size(); ++i) {
        const QChar c = note.at(i);
        if (c == u'\r') {
            r += QStringLiteral("\r\n");
            if (i + 1 < note.size() && note.at(i + 1) == u'\n') ++i;
        } else if (c == u'\n') {
            r += QStringLiteral("\r\n");
        } else {
            r += c;
        }
    }
    return r;
}

void EditeurPreferences::lignesImprimees(const qorxml::Element& e, QList<LigneImprimee>& lignes)
{
    TypeDefPreference d;
    try {
        d = m_magasin.definitions().ChargeDefPreferences(e);
    } catch (const vb::Erreur&) {
        return;
    }
    if (!d.visible) return;
    if (d.niv == 0 || d.niv == 1) {
        lignes.append({ d.niv, d.nom, {}, {} });
    } else if (QString(d.section + QLatin1Char('/')).contains(sectionDe(e.Parent()) + QLatin1Char('/'))) {
        LigneImprimee l { 2, d.nom, ValeurImprimee(d.fmts, d.vdf, d.types), {} };
        if (!d.id.isEmpty()) {
            std::optional<bool> parPoste = d.perso;
            const QString valeur = m_magasin.MoteurPreference(d.id, parPoste, std::nullopt, d.vdf);
            if (valeur.trimmed() != d.vdf.trimmed()) l.valeur = ValeurImprimee(d.fmts, valeur, d.types);
        }
        lignes.append(l);
    }
    for (const qorxml::Element& enfant : e.Children(QStringLiteral("pref")))
        lignesImprimees(enfant, lignes);
}

QList<LigneImprimee> EditeurPreferences::LignesImprimees()
{
    QList<LigneImprimee> lignes;
    const qorxml::Element racine = m_magasin.definitions().racine();
    if (!racine) return lignes;
    for (const qorxml::Element& e : racine.Children())
        lignesImprimees(e, lignes);
    return lignes;
}

} // namespace company
