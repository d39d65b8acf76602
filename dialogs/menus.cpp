/*
 * Keeps the shared pop-up menus as XML text and turns such text into a flat MenuDecrit. LitMenu
 * reads the root's attributes, then litElements walks the items depth first, so the list holds a
 * sub-menu before its children and each child names its parent by key. The code of each choice is
 * worked out during that walk. XmlMenu and MenusPartages only consult the table and parse nothing.
 */
#include "dialogs/menus.h"

#include "platform/xml/document.h"

#include <QHash>

namespace dialogs {

namespace {

    const QHash<QString, QString>& menus()
    {
        // Built at the first call and shared from then on. OptionsGen has no titre, so its code
        // alone must tell the choices apart: the offsets put Opt(7)'s children at 20 to 25 and 27
        // and Opt(8)'s at 40 to 45, clear of the top level's 1 to 10. An item added to a menu
        // needs a code of its own in the same way. The line break before each root element is
        // allowed because no XML declaration follows it.
        static const QHash<QString, QString> table {
            { QStringLiteral("OptionsCol"), QStringLiteral(R"xml(
<menu nom="OptionsCol" legende="Colonnage">
  <item cle="Col(0)" index="0" legende="&amp;Ajouter des colonnes"/>
  <item cle="Col(1)" index="1" legende="&amp;Déplacer la colonne"/>
  <item cle="Col(2)" index="2" legende="&amp;Supprimer la colonne"/>
</menu>)xml") },
            { QStringLiteral("OptionsGen"), QStringLiteral(R"xml(
<menu nom="OptionsGen" legende="Options générales">
  <item cle="Opt(1)" index="1" legende="Gestion des &amp;vues      Ctrl"/>
  <item legende="-"/>
  <item cle="Opt(3)" index="3" legende="&amp;Tout sélectionner"/>
  <item cle="Opt(4)" index="4" legende="&amp;Inverser la sélection"/>
  <item cle="Opt(5)" index="5" legende="&amp;Supprimer la sélection"/>
  <item legende="-"/>
  <item cle="Opt(7)" legende="&amp;Présentation" decalage="20">
    <item cle="SousOpt(0)" index="0" legende="&amp;Titre"/>
    <item cle="SousOpt(1)" index="1" legende="&amp;Format"/>
    <item cle="SousOpt(2)" index="2" legende="Colonne fi&amp;xe" bascule="1"/>
    <item cle="SousOpt(3)" index="3" legende="C&amp;ouleurs"/>
    <item cle="SousOpt(4)" index="4" legende="&amp;Hauteur ligne"/>
    <item cle="SousOpt(5)" index="5" legende="Tot&amp;alisable"/>
    <item legende="-"/>
    <item cle="SousOpt(7)" index="7" legende="&amp;Police"/>
  </item>
  <item cle="Opt(8)" legende="E&amp;xport" decalage="40">
    <item cle="mnuExp(0)" index="0" legende="Presse-papiers"/>
    <item cle="mnuExp(1)" index="1" legende="Ascii &amp;standard"/>
    <item cle="mnuExp(2)" index="2" legende="Ascii &amp;délimité"/>
    <item cle="mnuExp(3)" index="3" legende="&amp;Access 97"/>
    <item cle="mnuExp(4)" index="4" legende="E&amp;xcel 5"/>
    <item cle="mnuExp(5)" index="5" legende="&amp;Excel 97"/>
  </item>
  <item legende="-"/>
  <item cle="Opt(10)" index="10" legende="Imprimer la &amp;liste"/>
</menu>)xml") },
            { QStringLiteral("MnuGestCalendrier"), QStringLiteral(R"xml(
<menu nom="MnuGestCalendrier" legende="Calendrier" titre="MnuCalendrier">
  <item cle="MnuCalendrier(0)" index="0" legende="&amp;Date du jour"/>
  <item cle="MnuCalendrier(1)" index="1" legende="Jour férié &amp;Légal"/>
  <item cle="MnuCalendrier(2)" index="2" legende="Jour férié &amp;Société"/>
  <item cle="MnuCalendrier(3)" index="3" legende="&amp;Informations"/>
  <item cle="MnuCalendrier(4)" index="4" legende="&amp;Alarme"/>
  <item legende="-"/>
  <item cle="MnuCalendrier(6)" index="6" legende="&amp;Export"/>
  <item legende="-"/>
  <item cle="MnuCalendrier(8)" index="8" legende="&amp;Quitter"/>
</menu>)xml") },
            { QStringLiteral("PopupFond"), QStringLiteral(R"xml(
<menu nom="PopupFond" legende="&amp;Menu Fond" titre="MnuCalendrier">
  <item cle="PFond(0)" index="0" legende="&amp;Couleur"/>
  <item cle="PFond(1)" legende="&amp;Image" decalage="10" gardetitre="1">
    <item cle="PFondSous(0)" index="0" legende="&amp;Changer d'image ..."/>
    <item cle="PFondSous(1)" index="1" legende="&amp;Etirer" bascule="1"/>
    <item cle="PFondSous(2)" index="2" legende="&amp;Enlever image"/>
  </item>
</menu>)xml") },
            { QStringLiteral("PopupSaisie"), QStringLiteral(R"xml(
<menu nom="PopupSaisie" legende="&amp;Menu Saisie" titre="MnuSaisie">
  <item cle="MnuSaisie(0)" index="0" legende="&amp;Ajouter"/>
  <item cle="MnuSaisie(1)" index="1" legende="&amp;Modifier"/>
  <item cle="MnuSaisie(2)" index="2" legende="&amp;Supprimer"/>
  <item legende="-"/>
  <item cle="MnuSaisie(4)" index="4" legende="Déplac. &amp;Haut"/>
  <item cle="MnuSaisie(5)" index="5" legende="Déplac. &amp;Bas"/>
</menu>)xml") },
            { QStringLiteral("ContextMenu"), QStringLiteral(R"xml(
<menu nom="ContextMenu" legende="Calendrier" titre="ContextMenu">
  <item cle="C_MENU_DATEJOUR" index="0" legende="&amp;Date du jour"/>
  <item cle="C_MENU_JFERIEL" index="1" legende="Jour férié &amp;Legal"/>
  <item cle="C_MENU_JFERIES" index="2" legende="Jour férié &amp;Société"/>
  <item cle="C_MENU_INFO" index="3" legende="&amp;Informations"/>
  <item cle="C_MENU_ALARME" index="4" legende="&amp;Alarme"/>
  <item legende="-"/>
  <item cle="C_MENU_COPIER" index="6" legende="&amp;Export"/>
  <item legende="-"/>
  <item cle="C_MENU_QUITTER" index="8" legende="&amp;Quitter"/>
</menu>)xml") },
            { QStringLiteral("SemContextMenu"), QStringLiteral(R"xml(
<menu nom="SemContextMenu" legende="Première semaine de l'année" titre="SemContextMenu">
  <item cle="SEM_TITRE" legende="Première semaine de l'année" actif="0"/>
  <item legende="-"/>
  <item cle="SEM_FIRSTJAN" index="1" legende="Commence le premier &amp;janvier"/>
  <item cle="SEM_FIRST4D" index="2" legende="Première &amp;semaine de 4 jours"/>
  <item cle="SEM_FULLWEEK" index="3" legende="Première semaine &amp;entière"/>
</menu>)xml") },
            { QStringLiteral("MenuPeriode"), QStringLiteral(R"xml(
<menu nom="MenuPeriode" legende="Périodes" titre="MenuPeriode">
  <item cle="MNU_INS" index="1" legende="&amp;Ajouter"/>
  <item cle="MNU_MAJ" index="2" legende="&amp;Modifier"/>
  <item cle="MNU_SUP" index="3" legende="&amp;Supprimer"/>
  <item legende="-"/>
  <item cle="MNU_DPLH" index="4" legende="Déplac. &amp;Haut"/>
  <item cle="MNU_DPLB" index="5" legende="Déplac. &amp;Bas"/>
</menu>)xml") },
        };
        return table;
    }

    // Appends one level of items and calls itself for each item that has items of its own.
    // decalage and gardeTitre describe the sub-menu being read and do not add up: a sub-menu
    // inside another one applies only its own values to its children.
    void litElements(const qorxml::Element& parent, const QString& cleParent, int decalage, bool gardeTitre, MenuDecrit& menu)
    {
        // Counts the items without a key at this level only. The parent's key in the generated
        // name keeps the levels apart: the top separators of OptionsGen become OptionsGen_sep1 to
        // OptionsGen_sep3, and the one inside Opt(7) becomes Opt(7)_sep1.
        int separateurs = 0;
        for (const qorxml::Element& e : parent.Children(QStringLiteral("item"))) {
            ElementMenu m;
            m.legende = e.GetAttribute(QStringLiteral("legende"));
            m.cle = e.GetAttribute(QStringLiteral("cle"));
            if (m.cle.isEmpty())
                m.cle = (cleParent.isEmpty() ? menu.nom : cleParent) + QStringLiteral("_sep") + QString::number(++separateurs);
            m.parent = cleParent;
            m.coche = e.GetAttribute(QStringLiteral("coche")) == QLatin1String("1");
            // An item is enabled unless it says exactly "0", whereas coche and bascule take effect
            // only with "1".
            m.actif = e.GetAttribute(QStringLiteral("actif"), QStringLiteral("1")) != QLatin1String("0");
            m.basculeCoche = e.GetAttribute(QStringLiteral("bascule")) == QLatin1String("1");
            m.gardeTitre = gardeTitre;
            const QString index = e.GetAttribute(QStringLiteral("index"));
            // Without an index the code stays -1, and Choisit then returns an empty key and
            // changes nothing. Otherwise the offset is added: SousOpt(2) gives 2 + 20 = 22.
            if (!index.isEmpty()) m.code = index.toInt() + decalage;
            // The item goes in before its children, so RemplitMenu, which follows the list order,
            // adds a sub-menu before the items that name it as parent.
            menu.elements << m;
            // Both attributes are read from the sub-menu's own element but act on its children:
            // PFond(1) carries gardetitre, and it is PFondSous(0) to PFondSous(2) that receive
            // gardeTitre.
            if (e.ChildCount(QStringLiteral("item")) > 0)
                litElements(e, m.cle, e.GetAttribute(QStringLiteral("decalage")).toInt(),
                    e.GetAttribute(QStringLiteral("gardetitre")) == QLatin1String("1"), menu);
        }
    }

} // namespace

// Returns the first item with that key, so a duplicate key would hide the later one. The pointer
// leads into elements and holds only while this description lives and its list is unchanged.
// litElements leaves no key empty, so an empty key finds nothing in a menu it has read.
const ElementMenu* MenuDecrit::element(const QString& cle) const
{
    for (const ElementMenu& e : elements)
        if (e.cle == cle) return &e;
    return nullptr;
}

MenuDecrit LitMenu(const QString& xml)
{
    qorxml::Document doc;
    doc.LoadXml(xml);
    const qorxml::Element racine = doc.Root();
    MenuDecrit menu;
    menu.nom = racine.GetAttribute(QStringLiteral("nom"));
    menu.legende = racine.GetAttribute(QStringLiteral("legende"));
    menu.titre = racine.GetAttribute(QStringLiteral("titre"));
    // The top level has no parent key and no offset, so the code of a top item is its index.
    litElements(racine, QString(), 0, false, menu);
    return menu;
}

QStringList MenusPartages()
{
    QStringList noms = menus().keys();
    // QHash gives its keys in no particular order; sorting makes the list the same at each call.
    noms.sort();
    return noms;
}

QString XmlMenu(const QString& nom)
{
    // An unknown name gives an empty text, which Montre and Choisit test for before they call
    // LitMenu.
    return menus().value(nom);
}

} // namespace dialogs
