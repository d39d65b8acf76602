/*
 * Prints a list by building a print model from its visible columns, or prepares a screen edition
 * from its query. ModeleColonnes takes a template whose named zones describe one column and
 * repeats them for each column shown, scaled to fit the page. GenereModeleListe stores that model
 * and returns its number. ImprimeListe runs the whole job: it finds the view's record, generates a
 * model for a direct print or asks for the settings, launches the edition, and deletes the
 * generated model afterwards.
 */
#include "lists/impression.h"
#include "session/editionecran.h"

#include "core/devises.h"
#include "core/etat.h"
#include "core/modbase.h"
#include "core/msgboite.h"
#include "lists/liste.h"
#include "platform/codepage/codepage.h"
#include "platform/dao/constantes.h"
#include "platform/vb/erreur.h"
#include "print/etat.h"
#include "session/editions.h"

namespace lists {

namespace {

    const QString kSysModele = QStringLiteral("SYS_MODELE");

    // OuvreParamEdition is called before each use, so callers need not care whether the settings
    // database is already open.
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
        // The list's caption stands in when it has no title of its own.
        demande.titre = liste.GetTitre().isEmpty() ? liste.Caption() : liste.GetTitre();
        session::PrepareEditionEcran(liste.Caption(), liste.GetType(), demande);
    }

    void zoneNonDefinie()
    {
        core::MsgBoite(QStringLiteral("!#La zone \"Valeur de la colonne\" n'est pas définie dans le modèle !"),
            QStringLiteral("Erreur"));
    }

    // A zone of the template: its control and the block it lies in.
    struct Zone
    {
        // An index of -1 means the zone was not found, which existe() tests.
        int controle = -1;
        int bloc = -1;
        bool existe() const { return controle >= 0; }
    };

    // The labels in a template are Windows-1252 bytes, so the name is converted once before
    // comparing. Only controls attached to a block are looked at, the first match wins, and an
    // index outside the control table is skipped.
    Zone chercheZone(const print::ModeleEdition& g, const QString& nom)
    {
        const QByteArray cle = codepage::toCp1252(nom);
        for (qsizetype b = 0; b < g.blocs.size(); ++b)
            for (qint32 c : g.blocs[b].controles)
                if (c >= 0 && c < g.controles.size() && g.controles[c].libelle == cle) return { int(c), int(b) };
        return {};
    }

} // namespace

// Takes the first three letters of each word, with a capital: "lignes ecritures" gives "LigEcr".
QString NomVariableSource(const QString& table)
{
    QString nom;
    for (const QString& mot : table.split(u' ', Qt::SkipEmptyParts)) {
        const QString debut = mot.left(3);
        nom += debut.left(1).toUpper() + debut.mid(1).toLower();
    }
    return nom;
}

// The variable looped over here must be the same as the source given to the value controls in
// ModeleColonnes, otherwise the columns would not refer to the rows of the loop.
QString ScriptModeleListe(const QString& variable)
{
    return QStringLiteral("PageDef \"HautPage...BasPage\"\r\n") + variable
        + QStringLiteral(" = Liste Courante\r\n") + QStringLiteral("Pour Chaque ") + variable
        + QStringLiteral("\r\n  Imprimer Détail\r\nBoucler");
}

// Shrinks but never enlarges. Columns of 300, 300 and 200 with a frame of 1 and a separator of 5
// add up to 310 + 310 + 210 = 830, which gives 700 / 830, about 0.84; three columns of 100 add up
// to 330 and keep 1. Hidden columns, of width 0, do not count.
double FacteurEchelle(const QList<int>& largeurs, int cadre, int separateur)
{
    if (separateur < 0) separateur = 5;
    double somme = 0;
    for (int l : largeurs)
        if (l != 0) somme += l + cadre + 4 + separateur;
    return somme > 700 ? 700.0 / somme : 1.0;
}

// `trouve` lets the caller tell a template that is absent from one that is there but could not be
// read.
bool LitGabaritListe(print::ModeleEdition& gabarit, bool* trouve)
{
    return print::LitModele(baseEditions(), kSysModele, 0, gabarit, trouve);
}

print::ModeleEdition ModeleListe(Liste& liste)
{
    print::ModeleEdition gabarit;
    LitGabaritListe(gabarit);
    return ModeleListe(liste, gabarit);
}

print::ModeleEdition ModeleListe(Liste& liste, const print::ModeleEdition& g)
{
    return ModeleColonnes(liste.colonnes(), liste.vue().nom, NomVariableSource(liste.GetTable()), g);
}

// Builds a new model and leaves the template `g` untouched. The blocks keep their order, so a
// block index found in `g` is also valid in the result.
print::ModeleEdition ModeleColonnes(
    const QList<ColonneListe>& colonnes, const QString& nomVue, const QString& variable, const print::ModeleEdition& g)
{
    print::ModeleEdition m;
    m.script = codepage::toCp1252(ScriptModeleListe(variable));
    m.largeurPage = g.largeurPage;
    m.paysage = g.paysage;
    for (const print::BlocModele& b : g.blocs) {
        print::BlocModele copie = b;
        // The control numbers of the template mean nothing in the new model, whose control table
        // is filled again from zero by `ajoute`.
        copie.controles.clear();
        m.blocs << copie;
    }
    // A template without blocks gives a model with only its script and page settings; the code
    // below needs block 0.
    if (m.blocs.isEmpty()) return m;
    auto ajoute = [&m](int bloc, const print::ControleModele& c) {
        // The number is taken before the control is added, so it is the index the control is about
        // to receive.
        m.blocs[bloc].controles << qint32(m.controles.size());
        m.controles << c;
    };

    // The view's name at the top of the first block.
    print::ControleModele nom;
    nom.libelle = codepage::toCp1252(nomVue.isEmpty() ? QStringLiteral("Standard") : nomVue);
    nom.gauche = 10;
    nom.haut = m.blocs[0].haut + 10;
    nom.droite = 310;
    nom.bas = nom.haut + 19;
    nom.gras = true;
    ajoute(0, nom);

    // These five zones are patterns: they are left out of the plain copy below, because they are
    // placed again at the columns' positions.
    const Zone cadre = chercheZone(g, ZoneCadreColonne);
    const Zone titre = chercheZone(g, ZoneTitreColonne);
    const Zone valeur = chercheZone(g, ZoneValeurColonne);
    const Zone separateur = chercheZone(g, ZoneSeparateurColonne);
    const Zone droite = chercheZone(g, ZoneDroiteCadreColonne);
    // The template's other controls (page foot, company name...) stay where they are.
    for (qsizetype b = 0; b < g.blocs.size(); ++b)
        for (qint32 c : g.blocs[b].controles)
            if (c >= 0 && c < g.controles.size()
                && !QList<int> { cadre.controle, titre.controle, valeur.controle, separateur.controle, droite.controle }
                        .contains(c))
                ajoute(int(b), g.controles[c]);
    // Without a value zone no column can be placed, so the model stops at the name and the fixed
    // controls.
    if (!valeur.existe()) {
        for (print::BlocModele& b : m.blocs)
            b.bords = QByteArray(b.controles.size(), ' ');
        return m;
    }

    // Widths: the frame's pen and the separator's zone, scaled together with the columns.
    const print::ControleModele& v = g.controles[valeur.controle];
    // The column's extent in the template is that of the frame, or of the value zone when there is
    // no frame; offsets are measured from it.
    const print::ControleModele& reference = cadre.existe() ? g.controles[cadre.controle] : v;
    const int largeurCadre = cadre.existe() ? g.controles[cadre.controle].largeurStylo : 0;
    int largeurSeparateur = separateur.existe()
        ? g.controles[separateur.controle].droite - g.controles[separateur.controle].gauche
        : 5;
    // A separator whose right edge lies left of its left edge gets the default width, as a missing
    // one does.
    if (largeurSeparateur < 0) largeurSeparateur = 5;
    QList<int> largeurs;
    for (const ColonneListe& c : colonnes)
        largeurs << c.largeur;
    const double f = FacteurEchelle(largeurs, largeurCadre, largeurSeparateur);

    // A copy of a zone over [gauche, droite[ of the column, keeping its insets in the frame.
    auto copie = [&](const Zone& z, double gauche, double droiteColonne) {
        print::ControleModele c = g.controles[z.controle];
        c.libelle.clear();
        // With a frame from 10 to 110 and a title from 12 to 108, a column from 200 to 260 gets
        // its title from 202 to 258: the inset of 2 is kept on both sides and is not scaled.
        c.gauche = int(gauche) + (c.gauche - reference.gauche);
        c.droite = int(droiteColonne) - (reference.droite - c.droite);
        return c;
    };
    // The position is kept as a double and cut to an integer only in the controls, so the rounding
    // does not add up from column to column.
    double x = reference.gauche;
    double derniereDroite = -1;
    for (const ColonneListe& col : colonnes) {
        if (col.largeur == 0) continue;
        // At scale 1, from x = 10, a width of 100 with a pen of 1 ends at 111; a separator of 5
        // then puts the next column at 116.
        const double fin = x + (col.largeur + largeurCadre) * f;
        const int aligne = col.numerique ? print::CadrageDroite : 0;
        if (cadre.existe()) ajoute(cadre.bloc, copie(cadre, x, fin));
        if (titre.existe()) {
            print::ControleModele t = copie(titre, x, fin);
            t.libelle = codepage::toCp1252(col.titre);
            // Only the two low bits, the horizontal alignment, are replaced; the title's other
            // flags come from the template.
            t.cadrage = (t.cadrage & ~3) | aligne;
            ajoute(titre.bloc, t);
        }
        print::ControleModele val = copie(valeur, x, fin);
        val.libelle = codepage::toCp1252(col.titre);
        val.champ = codepage::toCp1252(col.nom);
        val.source = codepage::toCp1252(variable);
        val.format = codepage::toCp1252(col.format);
        val.formatRTF = col.format == QLatin1String("{RTF}") ? 1 : 0;
        // Here the three low bits are replaced and bit 4 is always set, whatever the template
        // says.
        val.cadrage = (v.cadrage & ~7) | aligne | 4;
        ajoute(valeur.bloc, val);
        const double finSeparateur = fin + largeurSeparateur * f;
        if (separateur.existe()) {
            print::ControleModele sep = g.controles[separateur.controle];
            sep.libelle.clear();
            sep.gauche = int(fin);
            sep.droite = int(finSeparateur);
            ajoute(separateur.bloc, sep);
        }
        derniereDroite = fin;
        x = finSeparateur;
    }
    // The closing edge goes to the right of the last visible column with its own width unscaled;
    // with no visible column it is left out.
    if (droite.existe() && derniereDroite >= 0) {
        print::ControleModele d = g.controles[droite.controle];
        d.libelle.clear();
        const int largeur = d.droite - d.gauche;
        d.gauche = int(derniereDroite);
        d.droite = d.gauche + largeur;
        ajoute(droite.bloc, d);
    }
    // One blank per control, so this must come after the last `ajoute`, once the blocks have their
    // final size.
    for (print::BlocModele& b : m.blocs)
        b.bords = QByteArray(b.controles.size(), ' ');
    return m;
}

int GenereModeleListe(Liste& liste, const QString& typeEdition, bool direct)
{
    (void)direct;
    dao::Database& db = baseEditions();
    print::ModeleEdition gabarit;
    bool trouve = false;
    if (!LitGabaritListe(gabarit, &trouve)) {
        if (!trouve) zoneNonDefinie(); // a damaged template has said so
        return 0;
    }
    // Checked before saving, because ModeleColonnes would accept such a template and give a model
    // without columns.
    if (!chercheZone(gabarit, ZoneValeurColonne).existe()) {
        zoneNonDefinie();
        return 0;
    }
    // The model takes the view's name as stored, which is empty for the standard view.
    const int numero = print::EnregistreModele(
        db, typeEdition, -99, liste.vue().nom, ModeleListe(liste, gabarit));
    if (numero > 0) {
        dao::Recordset vue = core::OuvreRecordsetTable(
            core::base().DbDossier, QStringLiteral("SysVues"), dao::dbOpenTable, QStringLiteral("Primaire"));
        // Optimistic locking in DAO: the record is locked only while the update is written, not
        // from Edit onwards.
        vue.setLockEdits(false);
        // The view remembers the type its model was saved under; ImprimeListe reads it back as the
        // default type. When the view has no record, the model is still saved and its number
        // returned.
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
    // The returns that come before the edition is launched put this back to false.
    print::impressionListeEnCours() = true;
    if (liste.NbrTotal() == 0) {
        print::impressionListeEnCours() = false;
        core::MsgBoite(
            QStringLiteral("!#Impression impossible : la liste est vide."), QStringLiteral("Impression"));
        return;
    }
    QString paramType;
    int paramNum = 0;
    // The view's record stays open for the print dialog, which keeps its defaults there.
    dao::Recordset vue = core::OuvreRecordsetTable(
        core::base().DbDossier, QStringLiteral("SysVues"), dao::dbOpenTable, QStringLiteral("Primaire"));
    const bool trouve = core::ChercheCle(vue, QStringLiteral("="), { vb::Variant(qint32(liste.IDVue())) });
    // A list whose view has no record in SysVues is not printed, and no message is shown.
    if (trouve) {
        paramType = vb::CStr(core::ValeurChamp(vue, QStringLiteral("ParamType")));
        paramNum = int(vb::CLng(core::ValeurChamp(vue, QStringLiteral("ParamNum"))));
    } else {
        vue.Close();
        print::impressionListeEnCours() = false;
        return;
    }
    // What the caller has set comes first; the view's stored type and number only fill the gaps. A
    // direct print leaves the number alone, as it is replaced by the generated model's.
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
    // Paired with the calls with true below: the cancel, the error and the normal end each make
    // one.
    liste.SynchroAff(false);
    if (direct) {
        travail.ModeSortie = QStringLiteral("I");
        // A direct print skips the dialog and uses the model just generated.
        travail.NumEdition = genere;
    } else if (!print::etat().services().SaisieParametresListe(travail, vue)) {
        // Cancelled in the print dialog: nothing is printed.
        vue.Close();
        liste.SynchroAff(true);
        print::impressionListeEnCours() = false;
        return;
    }
    vue.Close();
    // The job holds a plain pointer to the list, so the list must live until the edition is done.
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
        // The generated model serves for this one print, so it is deleted on an error too, before
        // the error goes on to the caller.
        if (direct) print::SupprimeModele(baseEditions(), travail.TypeEdition, genere);
        liste.SynchroAff(true);
        throw;
    }
    if (direct) print::SupprimeModele(baseEditions(), travail.TypeEdition, genere);
    liste.SynchroAff(true);
}

// Prepares a job for an edition launched by the list's owner: the list code serves as edition
// type, and the euro rate is marked as a divisor when the file's currency is the franc.
print::TravailImpression TravailProprietaireListe(const QString& codeListe)
{
    print::TravailImpression travail;
    travail.TypeEdition = codeListe;
    travail.Cours = core::TauxEuro();
    travail.CoursDiviseur = core::dossier().MonnaieDossier == core::CodeFranc;
    return travail;
}

void ImprimeListeCourante(Liste& liste, bool ecran)
{
    print::TravailImpression travail;
    travail.TypeEdition = kSysModele;
    travail.Titre = liste.GetTitre();
    travail.CodeListe = liste.GetType();
    // The screen edition needs neither model nor print job, so it returns before ImprimeListe and
    // its check for an empty list.
    if (ecran) {
        editionEcran(liste);
        return;
    }
    travail.ParMoteur = true;
    ImprimeListe(liste, travail, true);
}

} // namespace lists
