#include "lists/impression.h"
#include "session/editionecran.h"

#include "core/modbase.h"
#include "core/msgboite.h"
#include "lists/liste.h"
#include "platform/codepage/codepage.h"
#include "platform/dao/constantes.h"
#include "platform/vb/erreur.h"
#include "session/editions.h"

namespace lists {

namespace {

    const QString kSysModele = QStringLiteral("SYS_MODELE");

    // The zones of the generated model, in design pixels.
    constexpr int kCadre = 0; // the frame around a column adds nothing to its width
    constexpr int kSeparateur = 5;
    constexpr int kHautTitres = 35;
    constexpr int kHauteurLigne = 19;

    dao::Database& baseEditions()
    {
        session::OuvreParamEdition();
        return core::base().DbParam;
    }

    // The screen edition over the rows of the list's current view, in place of a print.
    void editionEcran(Liste& liste)
    {
        session::DemandeEditionEcran demande;
        demande.sql = liste.RequeteComplete(liste.GetRequete());
        demande.titre = liste.GetTitre().isEmpty() ? liste.Caption() : liste.GetTitre();
        session::PrepareEditionEcran(liste.Caption(), liste.GetType(), demande);
    }

} // namespace

QString NomVariableSource(const QString& table)
{
    QString nom;
    for (const QString& mot : table.split(u' ', Qt::SkipEmptyParts)) {
        const QString debut = mot.left(3);
        nom += debut.left(1).toUpper() + debut.mid(1).toLower();
    }
    return nom;
}

QString ScriptModeleListe(const QString& variable)
{
    return QStringLiteral("PageDef \"HautPage...BasPage\"\r\n") + variable
        + QStringLiteral(" = Liste Courante\r\n") + QStringLiteral("Pour Chaque ") + variable
        + QStringLiteral("\r\n  Imprimer Détail\r\nBoucler");
}

double FacteurEchelle(const QList<int>& largeurs, int cadre, int separateur)
{
    if (separateur < 0) separateur = 5;
    double somme = 0;
    for (int l : largeurs)
        if (l != 0) somme += l + cadre + 4 + separateur;
    return somme > 700 ? 700.0 / somme : 1.0;
}

print::ModeleEdition ModeleListe(Liste& liste)
{
    const QString variable = NomVariableSource(liste.GetTable());
    print::ModeleEdition m;
    m.script = codepage::toCp1252(ScriptModeleListe(variable));
    auto bloc = [](const QString& nom, const char* court, int y, int hauteur) {
        print::BlocModele b;
        b.nom = codepage::toCp1252(nom);
        b.nomCourt = court;
        b.haut = y;
        b.hauteur = hauteur;
        return b;
    };
    print::BlocModele haut = bloc(QStringLiteral("HautPage"), "HP", 0, kHautTitres + kHauteurLigne + 2);
    print::BlocModele detail = bloc(QStringLiteral("Détail"), "D", haut.hauteur, kHauteurLigne);
    print::BlocModele bas = bloc(QStringLiteral("BasPage"), "BP", detail.haut + detail.hauteur, 20);

    print::ControleModele nom;
    nom.libelle = codepage::toCp1252(liste.vue().nom.isEmpty() ? QStringLiteral("Standard") : liste.vue().nom);
    nom.gauche = 10;
    nom.haut = 10;
    nom.droite = 310;
    nom.bas = 29;
    nom.gras = true;
    haut.controles << int(m.controles.size());
    m.controles << nom;

    QList<int> largeurs;
    for (const ColonneListe& c : liste.colonnes())
        largeurs << c.largeur;
    const double f = FacteurEchelle(largeurs, kCadre, kSeparateur);
    double x = 10;
    const QList<ColonneListe>& colonnes = liste.colonnes();
    for (qsizetype i = 0; i < colonnes.size(); ++i) {
        const ColonneListe& c = colonnes[i];
        if (c.largeur == 0) continue;
        const int gauche = int(x);
        const int droite = int(x + (c.largeur + kCadre) * f);
        const int aligne = c.numerique ? 2 : 0;
        print::ControleModele cadre;
        cadre.type = print::ControleRectangle;
        cadre.gauche = gauche;
        cadre.haut = kHautTitres;
        cadre.droite = droite;
        cadre.bas = kHautTitres + kHauteurLigne;
        haut.controles << int(m.controles.size());
        m.controles << cadre;
        print::ControleModele titre;
        titre.libelle = codepage::toCp1252(c.titre);
        titre.gauche = gauche + 2;
        titre.haut = kHautTitres + 2;
        titre.droite = droite - 2;
        titre.bas = kHautTitres + kHauteurLigne - 2;
        titre.gras = true;
        titre.cadrage = aligne + 0x10 + 0x800;
        haut.controles << int(m.controles.size());
        m.controles << titre;
        print::ControleModele valeur;
        valeur.type = print::ControleChamp;
        valeur.libelle = codepage::toCp1252(c.titre);
        valeur.champ = codepage::toCp1252(c.nom);
        valeur.source = codepage::toCp1252(variable);
        valeur.format = codepage::toCp1252(c.format);
        valeur.formatRTF = c.format == QLatin1String("{RTF}") ? 1 : 0;
        valeur.gauche = gauche + 2;
        valeur.haut = detail.haut + 1;
        valeur.droite = droite - 2;
        valeur.bas = detail.haut + kHauteurLigne - 1;
        valeur.cadrage = aligne + 4 + 0x10 + 0x800;
        detail.controles << int(m.controles.size());
        m.controles << valeur;
        x = droite + kSeparateur * f;
    }
    m.blocs = { haut, detail, bas };
    for (print::BlocModele& b : m.blocs)
        b.bords = QByteArray(b.controles.size(), ' ');
    return m;
}

int GenereModeleListe(Liste& liste, const QString& typeEdition, bool direct)
{
    (void)direct;
    dao::Database& db = baseEditions();
    {
        dao::Recordset modele = core::OuvreRecordsetTable(
            db, QStringLiteral("Param"), dao::dbOpenTable, QStringLiteral("TypNum"));
        const bool trouve
            = core::ChercheCle(modele, QStringLiteral("="), { vb::Variant(kSysModele), vb::Variant(0) });
        modele.Close();
        if (!trouve) {
            core::MsgBoite(
                QStringLiteral("!#La zone \"Valeur de la colonne\" n'est pas définie dans le modèle !"),
                QStringLiteral("Erreur"));
            return 0;
        }
    }
    const int numero = print::EnregistreModele(
        db, typeEdition, -99, liste.vue().nom, ModeleListe(liste));
    if (numero > 0) {
        dao::Recordset vue = core::OuvreRecordsetTable(
            core::base().DbDossier, QStringLiteral("SysVues"), dao::dbOpenTable, QStringLiteral("Primaire"));
        vue.setLockEdits(false);
        if (core::ChercheCle(vue, QStringLiteral("="), { vb::Variant(qint32(liste.IDVue())) })) {
            vue.Edit();
            vue(QStringLiteral("ParamType")) = vb::Variant(typeEdition);
            core::MajEnregistrement(vue);
        }
        vue.Close();
    }
    return numero;
}

void ImprimeListe(Liste& liste, print::TravailImpression& travail, bool direct)
{
    print::impressionListeEnCours() = true;
    if (liste.NbrTotal() == 0) {
        print::impressionListeEnCours() = false;
        core::MsgBoite(
            QStringLiteral("!#Impression impossible : la liste est vide."), QStringLiteral("Impression"));
        return;
    }
    QString paramType;
    int paramNum = 0;
    {
        dao::Recordset vue = core::OuvreRecordsetTable(
            core::base().DbDossier, QStringLiteral("SysVues"), dao::dbOpenTable, QStringLiteral("Primaire"));
        const bool trouve
            = core::ChercheCle(vue, QStringLiteral("="), { vb::Variant(qint32(liste.IDVue())) });
        if (trouve) {
            paramType = vb::CStr(core::ValeurChamp(vue, QStringLiteral("ParamType")));
            paramNum = int(vb::CLng(core::ValeurChamp(vue, QStringLiteral("ParamNum"))));
        }
        vue.Close();
        if (!trouve) {
            print::impressionListeEnCours() = false;
            return;
        }
    }
    if (travail.TypeEdition.isEmpty()) travail.TypeEdition = paramType;
    if (!direct && travail.NumEdition <= 0) travail.NumEdition = paramNum;
    int genere = 0;
    if (direct) {
        genere = GenereModeleListe(liste, travail.TypeEdition, direct);
        if (genere <= 0) {
            print::impressionListeEnCours() = false;
            return;
        }
    }
    travail.ModeSortie = print::moteurImpression().ModeSortieCourant();
    liste.SynchroAff(false);
    if (direct) {
        travail.ModeSortie = QStringLiteral("I");
        travail.NumEdition = genere;
    }
    travail.Source = &liste;
    travail.Proprietaire = direct ? nullptr : &liste;
    travail.Titre = liste.Caption();
    travail.DepuisListe = true;
    try {
        if (travail.ParMoteur)
            print::moteurImpression().ImprimeEdition(travail);
        else
            editionEcran(liste);
    } catch (const vb::Erreur&) {
        if (direct) print::SupprimeModele(baseEditions(), travail.TypeEdition, genere);
        liste.SynchroAff(true);
        throw;
    }
    if (direct) print::SupprimeModele(baseEditions(), travail.TypeEdition, genere);
    liste.SynchroAff(true);
}

void ImprimeListeCourante(Liste& liste, bool ecran)
{
    print::TravailImpression travail;
    travail.TypeEdition = kSysModele;
    travail.Titre = liste.GetTitre();
    travail.CodeListe = liste.GetType();
    if (ecran) {
        editionEcran(liste);
        return;
    }
    travail.ParMoteur = true;
    ImprimeListe(liste, travail, true);
}

} // namespace lists
