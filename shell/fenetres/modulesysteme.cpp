/*
 * Describes a window and its controls as an XML document and delivers it in one of two forms.
 * ReportInit picks the window, has Rapport walk its controls, then writes either a tab-separated
 * list for automatic tests or an HTML page made by a style sheet and opened on the desktop. The
 * core library reaches this through a report object registered by installeRapportFormulaire, and
 * the captions of tab controls come from a reader that can be replaced. The module also prints
 * HTML files and remembers whether the last print succeeded.
 */
#include "shell/fenetres/modulesysteme.h"

#include "core/etat.h"
#include "core/fenetres/html.h"
#include "core/msgboite.h"
#include "core/processus.h"
#include "core/fenetres/touches.h"
#include "dialogs/fenetres/frmmessage.h"
#include "platform/codepage/codepage.h"
#include "platform/desktop/desktop.h"
#include "platform/forms/communs.h"
#include "platform/forms/controles.h"
#include "platform/forms/execution.h"
#include "platform/qorctl/controles.h"
#include "platform/qorctl/images.h"
#include "platform/qorctl/stdsais.h"
#include "platform/vb/erreur.h"
#include "platform/vb/numeroserreur.h"
#include "platform/win/chemins.h"
#include "platform/win/fichiers.h"
#include "platform/win/machine.h"
#include "platform/xml/document.h"
#include "platform/xml/xslt.h"

namespace shell {

namespace {

    // Tab strip captions are numbered from 1. A control of another class gives an empty list, so
    // its report has no pages.
    QStringList ongletsTabStrip(const forms::Control& c)
    {
        QStringList captions;
        if (const auto* t = dynamic_cast<const forms::TabStrip*>(&c))
            for (int i = 1; i <= t->TabCount(); ++i)
                captions << t->TabCaption(i);
        return captions;
    }
    // The reader of a tab control's captions registered on the owner; the tab strip's by default.
    struct LecteurOngletsInstalle
    {
        LecteurOnglets lecteur;
    };
    // An installed reader replaces the default entirely: the tab strip is not tried when that
    // reader returns nothing.
    QStringList lisOnglets(const forms::Control& c)
    {
        const LecteurOnglets& l = core::processus().crochet<LecteurOngletsInstalle>().lecteur;
        return l ? l(c) : ongletsTabStrip(c);
    }

    // Compared with TypeName to recognise a tab control, and used to name its elements in the
    // report.
    const QString kOnglets = QStringLiteral("SSTab");

    // The kinds of control the report describes.
    bool rapporte(const forms::Control& c)
    {
        // Names must match TypeName exactly. A kind added here also needs a branch in
        // Rapport::ajoute, or its element gets no TYPE and listeElements passes over it.
        static const QStringList genres = { QStringLiteral("StdSais"), QStringLiteral("StdBout"),
            QStringLiteral("StdCoche"), QStringLiteral("StdLabel"), QStringLiteral("TextBox"),
            QStringLiteral("CommandButton"), QStringLiteral("CheckBox"), QStringLiteral("OptionButton"),
            QStringLiteral("ComboBox"), QStringLiteral("ListBox"), QStringLiteral("RichTextBox"), kOnglets };
        return genres.contains(c.TypeName());
    }

    // The tab control that holds the control, climbing its containers; none at the window.
    const forms::Control* ongletsDe(const forms::Control& c)
    {
        // The search starts at the container, so a tab control does not count as its own holder.
        for (const forms::Control* p = c.Container(); p; p = p->Container())
            if (p->TypeName() == kOnglets) return p;
        return nullptr;
    }

    // A member of a control array is named with its index, as in saisie(3); a negative index means
    // a control on its own.
    QString nomRapporte(const forms::Control& c)
    {
        return c.Index() >= 0 ? c.Name() + u'(' + QString::number(c.Index()) + u')' : c.Name();
    }

    // The address of the widget object in decimal. The window's own HANDLE is written from hWnd
    // instead.
    QString poignee(const forms::Control& c)
    {
        return QString::number(reinterpret_cast<quintptr>(c.widget()));
    }

    // CAPTION and HOTCHAR of a caption: "&Valider;F2" of a button gives Valider and F2;Alt+V.
    void ecritCaption(qorxml::Element e, const QString& caption, bool bouton)
    {
        QString texte = caption.trimmed();
        QString raccourci;
        // Only the first ampersand is treated as the access key mark and removed; the letter after
        // it keeps its case.
        const qsizetype et = texte.indexOf(u'&');
        if (et >= 0) {
            raccourci = QStringLiteral("Alt+") + texte.mid(et + 1, 1);
            texte.remove(et, 1);
        }
        // Only a button's caption is split at the semicolon; a label or check box keeps it as
        // text. "&Quitter;Echap" becomes Quitter, with Echap;Alt+Q as its keys.
        if (bouton) {
            const qsizetype pv = texte.indexOf(u';');
            if (pv >= 0) {
                const QString touche = texte.mid(pv + 1);
                raccourci = raccourci.isEmpty() ? touche : touche + u';' + raccourci;
                texte = texte.left(pv);
            }
        }
        e.SetChildText(QStringLiteral("CAPTION"), texte);
        e.SetChildText(QStringLiteral("HOTCHAR"), raccourci);
    }

    QString parametresUtilisateur(const qorctl::StdSais& s)
    {
        static const QStringList noms = { QStringLiteral("A"), QStringLiteral("N"), QStringLiteral("Date"),
            QStringLiteral("Multi-Choix"), QStringLiteral("Compte"), QStringLiteral("Heure"),
            QStringLiteral("Durée") };
        // The list is ordered by the value of TypeChamp: 0 gives A and 2 gives Date. A value
        // outside it falls back on the field's format.
        const int genre = s.TypeChamp();
        return genre >= 0 && genre < noms.size() ? noms.at(genre) : s.Format().trimmed();
    }

    // Builds the report of one window. An instance serves for a single call of construit, since
    // the names already written are never cleared and a second call would skip every control. The
    // window is held by reference and must outlive it.
    class Rapport
    {
    public:
        explicit Rapport(forms::Form& f)
            : m_fenetre(f)
        {
        }

        qorxml::Document construit()
        {
            qorxml::Element racine = m_document.CreateRoot(QStringLiteral("FORMREPORT"));
            qorxml::Element type = racine.AppendChild(QStringLiteral("FORMTYPE"));
            qorxml::Element controles = racine.AppendChild(QStringLiteral("CONTROLES"));
            racine.AppendChild(QStringLiteral("VERIFS"));
            racine.AppendChild(QStringLiteral("EDTPARAMS"));
            type.SetChildText(QStringLiteral("CLASSE"), QStringLiteral("FORM"));
            type.SetChildText(QStringLiteral("TYPE"), QStringLiteral("FORM"));
            type.SetChildText(QStringLiteral("CAPTION"), m_fenetre.Caption());
            type.SetChildText(QStringLiteral("NAME"), m_fenetre.Name());
            const int bord = m_fenetre.BorderStyle();
            // Two border styles count as sizeable; a fixed dialog such as the icon bar editor
            // gives False.
            type.SetChildText(QStringLiteral("SIZEABLE"),
                bord == forms::vbSizable || bord == forms::vbSizableToolWindow ? QStringLiteral("True")
                                                                               : QStringLiteral("False"));
            type.SetChildText(QStringLiteral("HANDLE"), QString::number(m_fenetre.hWnd()));

            const QList<forms::Control*> tous = m_fenetre.Controls();
            for (forms::Control* c : tous) {
                // Controls lying on a tab control are left for ajouteOnglets, which writes them
                // inside that control's element. The others are written whether visible or not.
                if (!rapporte(*c) || ongletsDe(*c) || dejaVu(*c)) continue;
                qorxml::Element e = ajoute(controles, *c);
                if (c->TypeName() == kOnglets) ajouteOnglets(controles, e, *c, tous);
            }
            return m_document;
        }

    private:
        // The semicolons on both sides make the match exact: ";Texte;" is not found in ";Texte2;",
        // though one name begins the other.
        bool dejaVu(const forms::Control& c) const { return m_noms.contains(u';' + nomRapporte(c) + u';'); }

        qorxml::Element ajoute(qorxml::Element parent, forms::Control& c)
        {
            // Noted under the same name that dejaVu looks up, index included, so two members of an
            // array are both written.
            m_noms += u';' + nomRapporte(c) + u';';
            const QString genre = c.TypeName();
            qorxml::Element e = parent.AppendChild(genre);
            e.SetAttribute(QStringLiteral("NAME"), nomRapporte(c));
            // STOCKVAL marks the kinds that hold a value entered or chosen by the user; labels,
            // buttons and tabs go without it.
            const auto attributs = [&e](const QString& type, bool stockee) {
                e.SetAttribute(QStringLiteral("TYPE"), type);
                if (stockee) e.SetAttribute(QStringLiteral("STOCKVAL"), QStringLiteral("TRUE"));
            };
            // The qorctl controls are recognised by class because their own properties are read;
            // the standard kinds need only their type name and get no children.
            if (auto* s = dynamic_cast<qorctl::StdSais*>(&c)) {
                attributs(QStringLiteral("Saisie"), true);
                e.SetChildText(QStringLiteral("PARAMS"), s->Format().trimmed());
                e.SetChildText(QStringLiteral("PARAMSUTIL"), parametresUtilisateur(*s));
                e.SetChildText(QStringLiteral("HANDLE"), poignee(c));
            } else if (auto* b = dynamic_cast<qorctl::StdBout*>(&c)) {
                attributs(QStringLiteral("Bouton"), false);
                ecritCaption(e, b->Caption(), true);
                e.SetChildText(QStringLiteral("IMAGE"), qorctl::nomImageBouton(b->Image()));
                e.SetChildText(QStringLiteral("HANDLE"), poignee(c));
            } else if (auto* k = dynamic_cast<qorctl::StdCoche*>(&c)) {
                attributs(QStringLiteral("Coche"), true);
                ecritCaption(e, k->Caption(), false);
            } else if (auto* l = dynamic_cast<qorctl::StdLabel*>(&c)) {
                attributs(QStringLiteral("Texte"), false);
                ecritCaption(e, l->Caption(), false);
                e.SetChildText(QStringLiteral("HANDLE"), poignee(c));
            } else if (genre == kOnglets) {
                // Opens the tab control's part of the report; ajouteOnglets adds the matching
                // "(fin)" element.
                attributs(QStringLiteral("Onglets (début)"), false);
                e.SetAttribute(QStringLiteral("BOLD"), QStringLiteral("TRUE"));
            } else if (genre == u"TextBox") {
                attributs(QStringLiteral("Saisie"), true);
            } else if (genre == u"CommandButton") {
                attributs(QStringLiteral("Bouton"), false);
            } else if (genre == u"CheckBox" || genre == u"OptionButton") {
                attributs(QStringLiteral("Coche"), true);
            } else if (genre == u"ComboBox" || genre == u"ListBox") {
                attributs(QStringLiteral("Liste"), true);
            } else if (genre == u"RichTextBox") {
                attributs(QStringLiteral("Saisie RTF"), true);
            }
            return e;
        }

        // Writes the pages first, then the controls of all pages directly under the tab control's
        // element, without saying which page holds each one.
        void ajouteOnglets(qorxml::Element controles, qorxml::Element e, forms::Control& onglets,
            const QList<forms::Control*>& tous)
        {
            const QStringList captions = lisOnglets(onglets);
            for (int i = 0; i < captions.size(); ++i) {
                // Pages are numbered from 0 here: the first caption goes into Onglet0, whatever
                // numbering its reader uses.
                qorxml::Element o = e.AppendChild(QStringLiteral("Onglet") + QString::number(i));
                o.SetAttribute(QStringLiteral("NAME"), QStringLiteral("Onglet (") + captions.at(i) + u')');
                o.SetAttribute(QStringLiteral("TYPE"), QStringLiteral("Feuille d'onglet"));
                ecritCaption(o, captions.at(i), false);
            }
            for (forms::Control* c : tous) {
                if (c->TypeName() == kOnglets || !rapporte(*c) || dejaVu(*c)) continue;
                const forms::Control* porteur = ongletsDe(*c);
                // The holder is matched by name. Hidden controls are left out here, unlike those
                // outside the tabs.
                if (!porteur || porteur->Name() != onglets.Name() || !c->Visible()) continue;
                ajoute(e, *c);
            }
            // The closing mark is a sibling of the opening element, placed after it, so reading
            // the children of CONTROLES in order shows where the tabs end.
            qorxml::Element fin = controles.AppendChild(onglets.TypeName());
            fin.SetAttribute(QStringLiteral("NAME"), onglets.Name());
            fin.SetAttribute(QStringLiteral("TYPE"), QStringLiteral("Onglets (fin)"));
            fin.SetAttribute(QStringLiteral("BOLD"), QStringLiteral("TRUE"));
        }

        forms::Form& m_fenetre;
        qorxml::Document m_document;
        QString m_noms;
    };

    void listeElements(const qorxml::Element& parent, QStringList& lignes)
    {
        const QChar tab = u'\t';
        // Keeps the report's order and goes down only into tab controls, so their fields appear in
        // the same flat list. Check boxes, lists, rich text fields and the pages themselves give
        // no line.
        for (const qorxml::Element& e : parent.Children()) {
            const QString type = e.GetAttribute(QStringLiteral("TYPE"));
            const auto texte = [&e](const char* nom) { return e.GetChildText(QLatin1String(nom)); };
            if (type == u"Onglets (début)") {
                listeElements(e, lignes);
            } else if (type == u"Saisie") {
                lignes << texte("HANDLE") + tab + type + tab + e.GetAttribute(QStringLiteral("NAME")) + tab
                        + texte("PARAMS") + tab + texte("PARAMSUTIL");
            } else if (type == u"Texte" || type == u"Bouton") {
                // The trailing tab leaves an empty fifth column, so these lines have as many
                // columns as those of the entry fields.
                lignes << texte("HANDLE") + tab + type + tab + texte("CAPTION") + tab + texte("HOTCHAR")
                        + tab;
            }
        }
    }

    // The Windows path of a file of the report.
    QString fichierRapport(const QString& nom)
    {
        return DataModuleSysteme::DossierRapport() + nom;
    }

    void ecritUtf8(const QString& chemin, const QString& texte)
    {
        // A failed write is raised as a file access error carrying the path, so ReportInit stops
        // before the transformation.
        if (!win::ecritFichierOctets(chemin, texte.toUtf8())) vb::leveErreur(vb::ErrAccesFichier, {}, chemin);
    }

    // Links the core library's report interface to this module. The two ReportInit take their
    // arguments in opposite order.
    class RapportParModule : public core::RapportFormulaire
    {
    public:
        void ReportInit(forms::Form& fenetre, int drapeau) override
        {
            forms::Instance<DataModuleSysteme>().ReportInit(drapeau, &fenetre);
        }
    };
    // Registered by address, so it must last as long as the program does.
    RapportParModule g_rapport;

} // namespace

// The document is complete on return and the Rapport that built it is discarded; nothing is
// written to disk.
qorxml::Document DocumentRapport(forms::Form& fenetre)
{
    return Rapport(fenetre).construit();
}

QString ListeAutotest(const qorxml::Document& rapport, const QString& etat)
{
    const qorxml::Element racine = rapport.Root();
    const qorxml::Element type = racine.FirstChild(QStringLiteral("FORMTYPE"));
    const QChar tab = u'\t';
    QStringList lignes;
    // The first line describes the window in five columns, the last being the state given by the
    // caller.
    lignes << type.GetChildText(QStringLiteral("HANDLE")) + tab + type.GetChildText(QStringLiteral("TYPE"))
            + tab + type.GetChildText(QStringLiteral("NAME")) + tab
            + type.GetChildText(QStringLiteral("CAPTION")) + tab + etat;
    listeElements(racine.FirstChild(QStringLiteral("CONTROLES")), lignes);
    // Lines end in CR LF, the last one included, so even a window without reported controls gives
    // one complete line.
    return lignes.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n");
}

// Only a message box can differ from normal, according to the picture it shows; a picture other
// than 1, 2 or 3 is normal too. The words go into the test list as they stand.
QString EtatFenetre(forms::Form& fenetre)
{
    if (auto* m = dynamic_cast<dialogs::frmMessage*>(&fenetre)) {
        switch (m->IndexImageSel()) {
        case 1:
            return QStringLiteral("erreur");
        case 2:
            return QStringLiteral("avertissement");
        case 3:
            return QStringLiteral("question");
        default:
            break;
        }
    }
    return QStringLiteral("normal");
}

// Takes effect for the whole process and replaces the reader set before. An empty reader brings
// back the tab strip's default.
void installeLecteurOnglets(LecteurOnglets lecteur)
{
    core::processus().crochet<LecteurOngletsInstalle>().lecteur = std::move(lecteur);
}

DataModuleSysteme::DataModuleSysteme()
    : Form(QStringLiteral("DataModuleSysteme"))
{
    // The containers' texts are their design content: the report reads them without loading
    // the window.
    ContainerFiche.Text(FeuilleFicheTest());
    ContainerAide.Text(FeuilleFicheAide());
}

void DataModuleSysteme::Construit()
{
    // Never shown: the window only carries components for the common modules.
    Caption(QStringLiteral("DataModuleSysteme"));
    Visible(false);
}

QString DataModuleSysteme::FichierAutotest()
{
    return DossierRapport() + QStringLiteral("autotest.txt");
}

// The result always ends with a separator, because callers append the file name directly: C:\Temp
// becomes C:\Temp\.
QString DataModuleSysteme::DossierRapport()
{
    QString dossier = win::GetTempPath().left(144);
    // The path is cut at the first null character, if there is one. An empty result falls back on
    // the program's own folder.
    const qsizetype zero = dossier.indexOf(QChar(0));
    if (zero >= 0) dossier.truncate(zero);
    if (dossier.isEmpty()) dossier = core::programme().RepProgramme;
    if (!dossier.endsWith(u'\\') && !dossier.endsWith(u'/')) dossier += u'\\';
    return dossier;
}

bool DataModuleSysteme::ImprimerFichierHTML(const QString& fichier)
{
    // Reset before printing, so an error raised by the print cannot leave the success of an
    // earlier file in place.
    m_documentCharge = false;
    const bool imprime = core::ImprimeFichierHTML(fichier);
    m_documentCharge = imprime;
    return imprime;
}

void DataModuleSysteme::ReportInit(int genre, forms::Form* fenetre)
{
    m_genre = genre;
    // Without a window given, the active one is described. If there is none either, a message is
    // shown and no file is written.
    forms::Form* active = fenetre ? fenetre : forms::Screen::ActiveForm();
    if (!active) {
        core::MsgBoite(QStringLiteral("Aucune forme active détectée"));
        return;
    }
    const qorxml::Document rapport = DocumentRapport(*active);
    // This kind shows nothing on the desktop: it overwrites the list in code page 1252, whereas
    // the style sheet below is written in UTF-8.
    if (genre == RapportAutotest) {
        const QString liste = ListeAutotest(rapport, EtatFenetre(*active));
        // Written in the program's temporary folder, never at the root of a drive.
        if (!win::ecritFichierOctets(FichierAutotest(), codepage::toCp1252(liste)))
            vb::leveErreur(vb::ErrAccesFichier, {}, FichierAutotest());
        return;
    }
    const QString xml = fichierRapport(QStringLiteral("vydformreport.xml"));
    const QString xsl = fichierRapport(QStringLiteral("vydformreport.xsl"));
    const QString html = fichierRapport(QStringLiteral("vydformreport.html"));
    // The XML and the style sheet must both be on disk before the transformation reads them.
    // Saving and transforming take Linux paths, while the other calls take the Windows form.
    rapport.Save(win::cheminLinux(xml));
    // Every kind other than the test sheet, the autotest having returned above, uses the help
    // style sheet.
    ecritUtf8(xsl, genre == RapportFicheTest ? ContainerFiche.Text() : ContainerAide.Text());
    qorxml::QorXSLTransform(win::cheminLinux(xml), win::cheminLinux(xsl), win::cheminLinux(html));
    // ShellExecute follows the Windows convention: a result of 32 or less is an error, anything
    // greater a success.
    if (desktop::ShellExecute(QStringLiteral("open"), html) <= 32) vb::leveErreur(vb::ErrFichierIntrouvable, {}, html);
}

// Until this has run, the core library does not have this module's report object to call.
void installeRapportFormulaire()
{
    core::installeRapportFormulaire(&g_rapport);
}

} // namespace shell
