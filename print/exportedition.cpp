#include "print/exportedition.h"

#include "core/etat.h"
#include "core/msgboite.h"
#include "core/servicesecran.h"
#include "platform/codepage/codepage.h"
#include "platform/vb/erreur.h"
#include "platform/vb/numeroserreur.h"
#include "platform/win/chemins.h"
#include "print/etat.h"

#include <QFile>
#include <QSaveFile>
#include <algorithm>
#include <cmath>

namespace print {

namespace {
    const QString TitreEnregistreExport = QStringLiteral("Enregistrer l'édition sous");
    constexpr int ColonnesTableurMinimum = 10;
    constexpr int LongueurCelluleTableur = 255;

    EtatExport& etatExport() { return etat().Export; }

    int attributEntier(const qorxml::Element& e, const char* attribut)
    {
        return e.GetAttribute(QString::fromLatin1(attribut)).toInt();
    }

    struct RangExport
    {
        int haut = 0;
        int bas = 0;
        QList<qsizetype> controles;
    };

    // Where a text control stands: its left, top and height.
    struct PlaceExport
    {
        int x = 0;
        int y = 0;
        int h = 0;
    };

    // The rows of a block's text controls: by X, gathered into rows of controls that meet
    // vertically, top to bottom, each row's controls (their indexes) in the order they joined.
    QList<QList<qsizetype>> rangsDesPlaces(const QList<PlaceExport>& places)
    {
        QList<qsizetype> ordre(places.size());
        for (qsizetype i = 0; i < ordre.size(); ++i) ordre[i] = i;
        std::stable_sort(ordre.begin(), ordre.end(), [&places](qsizetype a, qsizetype b) { return places[a].x < places[b].x; });
        // Whether the control meets [c, d] vertically.
        const auto rencontre = [&places](qsizetype k, int c, int d) {
            return !(places[k].y + places[k].h < c || places[k].y > d);
        };
        QList<RangExport> rangs;
        for (const qsizetype controle : ordre) {
            const int c = places[controle].y;
            const int d = c + places[controle].h;
            const int e = d - 1;
            qsizetype place = -1;
            bool rejoint = false;
            for (qsizetype i = 0; i < rangs.size(); ++i) {
                RangExport& r = rangs[i];
                if (r.bas >= c && d >= r.haut) {
                    const auto autre = std::find_if(r.controles.cbegin(), r.controles.cend(),
                        [&rencontre, c, d](qsizetype k) { return !rencontre(k, c, d); });
                    if (autre == r.controles.cend()) {
                        r.haut = std::min(r.haut, c);
                        r.bas = std::max(r.bas, e);
                        r.controles << controle;
                        rejoint = true;
                        break;
                    }
                    if (place < 0) place = i > 0 && d < places[*autre].y ? i - 1 : i;
                } else if (d < r.haut) {
                    if (place < 0) place = i;
                    break;
                }
            }
            if (rejoint) continue;
            RangExport nouveau;
            nouveau.haut = c;
            nouveau.bas = e;
            nouveau.controles << controle;
            if (place >= 0)
                rangs.insert(place, nouveau);
            else
                rangs << nouveau;
        }
        QList<QList<qsizetype>> lignes;
        for (const RangExport& r : rangs) lignes << r.controles;
        return lignes;
    }

    // One line of comma-separated text: each value between quotes, its quotes doubled.
    QString ligneTexte(const QStringList& valeurs)
    {
        QString ligne;
        for (qsizetype i = 0; i < valeurs.size(); ++i) {
            if (i > 0) ligne += u',';
            ligne += u'"' + DoubleGuillemets(valeurs[i]) + u'"';
        }
        return ligne;
    }

    void ajouteLigne(QByteArray& octets, const QString& ligne)
    {
        octets += codepage::toCp1252(ligne);
        octets += "\r\n";
    }

    void erreurExport(const QString& description)
    {
        core::MsgBoite(QStringLiteral("!#Une erreur est survenue lors de l'export : ") + description, QStringLiteral("Erreur"));
    }

    // The text file replaces the old one only once it is whole; a file that could not be opened
    // or written fails at the end, as a whole document written at once would.
    std::shared_ptr<QSaveFile> ouvreTexte(const QString& chemin)
    {
        auto f = std::make_shared<QSaveFile>(win::cheminLinux(chemin));
        f->open(QIODevice::WriteOnly);
        return f;
    }

    void ecritLignes(QSaveFile& f, const qorxml::Document& document)
    {
        if (!f.isOpen()) return;
        QByteArray octets;
        for (const QString& ligne : LignesTexteExport(document)) ajouteLigne(octets, ligne);
        f.write(octets);
    }

    void termineTexte(QSaveFile& f, QByteArray& tampon, const qorxml::Document& document)
    {
        if (f.isOpen()) f.write(tampon);
        tampon.clear();
        ecritLignes(f, document);
        if (!f.isOpen() || !f.commit()) vb::leveErreur(vb::ErrAccesFichier);
    }

    qorxml::Document documentExport(const QString& titre)
    {
        qorxml::Document d;
        d.CreateRoot(QStringLiteral("Edition")).SetAttribute(QStringLiteral("Titre"), titre);
        return d;
    }

    // A cell of the spreadsheet's table: its text, alignment and extent across.
    struct CelluleTableur
    {
        QString texte;
        QChar alignement = u'L';
        int x0 = 0;
        int x1 = 0;
    };
} // namespace

bool DebutExportEdition(int mode)
{
    EtatExport& x = etatExport();
    x.ModeExport = mode;
    x.CheminExport.clear();
    if (mode != ExportXml && mode != ExportTableur && mode != ExportTexte) return false;
    if (mode == ExportTableur) return true;
    return DemandeFichierExport();
}

bool DemandeFichierExport()
{
    EtatExport& x = etatExport();
    x.CheminExport.clear();
    const QString extension = x.ModeExport == ExportTableur ? QStringLiteral("xls")
        : x.ModeExport == ExportTexte                       ? QStringLiteral("txt")
                                                            : QStringLiteral("xml");
    QString fichier;
    if (!etat().services().DemandeFichierExport(fichier, extension, TitreEnregistreExport)) fichier.clear();
    x.CheminExport = fichier;
    return !x.CheminExport.isEmpty();
}

void FixeCheminExport(const QString& fichier)
{
    etatExport().CheminExport = fichier;
}

QString DonneCheminExport()
{
    return etatExport().CheminExport;
}

int DonneModeExport()
{
    return etatExport().ModeExport;
}

void CommenceDocumentExport(const TravailImpression& travail)
{
    EtatExport& x = etatExport();
    x.Document = documentExport(travail.Titre.isEmpty()
            ? QString(core::programme().TitreApplication + QStringLiteral(" - "))
            : QString(QStringLiteral(" \"") + travail.Titre + u'"'));
    x.Page = qorxml::Element();
    x.Bloc = qorxml::Element();
    x.Flux.reset();
    x.Tampon.clear();
    if (x.ModeExport == ExportTexte && !x.CheminExport.isEmpty()) x.Flux = ouvreTexte(x.CheminExport);
}

void NouvellePageExport()
{
    EtatExport& x = etatExport();
    if (x.Document.Root().IsNothing()) return;
    if (x.Flux && !x.Page.IsNothing()) {
        ecritLignes(*x.Flux, x.Document);
        x.Document = documentExport(x.Document.Root().GetAttribute(QStringLiteral("Titre")));
    }
    x.Page = x.Document.Root().AppendChild(QStringLiteral("Page"));
    x.Bloc = qorxml::Element();
}

qorxml::Element NouveauBlocExport(const QString& nom, const QString& nomCourt, double y)
{
    EtatExport& x = etatExport();
    if (x.Page.IsNothing()) return {};
    x.Bloc = x.Page.AppendChild(QStringLiteral("Bloc"));
    x.Bloc.SetAttribute(QStringLiteral("Nom"), nom);
    x.Bloc.SetAttribute(QStringLiteral("NomCourt"), nomCourt);
    x.Bloc.SetAttribute(QStringLiteral("Y"), vb::Variant(y));
    return x.Bloc;
}

bool ExportTexteDirect()
{
    return etatExport().Flux != nullptr;
}

void AjouteBlocTexteExport(const QList<ControleTexteExport>& controles)
{
    EtatExport& x = etatExport();
    QList<PlaceExport> places;
    places.reserve(controles.size());
    for (const ControleTexteExport& c : controles) places << PlaceExport { c.x, c.y, c.h };
    for (const QList<qsizetype>& rang : rangsDesPlaces(places)) {
        QStringList valeurs;
        for (const qsizetype k : rang) valeurs << controles[k].texte;
        ajouteLigne(x.Tampon, ligneTexte(valeurs));
    }
    // Written by pieces of some tens of kilobytes: few writes, little memory.
    constexpr qsizetype TailleTampon = 64 * 1024;
    if (x.Tampon.size() >= TailleTampon) {
        if (x.Flux->isOpen()) x.Flux->write(x.Tampon);
        x.Tampon.clear();
    }
}

bool EstControleTexte(const QString& type)
{
    static const QStringList textes { QStringLiteral("RTF"), QStringLiteral("CHAMP"), QStringLiteral("RUBR"),
        QStringLiteral("FORMULE"), QStringLiteral("LABEL"), QStringLiteral("DATA") };
    return textes.contains(type);
}

QString DoubleGuillemets(const QString& texte)
{
    return QString(texte).replace(u'"', QStringLiteral("\"\""));
}

QList<QList<qorxml::Element>> LignesBloc(const qorxml::Element& bloc)
{
    QList<qorxml::Element> controles;
    QList<PlaceExport> places;
    for (const qorxml::Element& c : bloc.Children(QStringLiteral("Control")))
        if (EstControleTexte(c.GetAttribute(QStringLiteral("Type")))) {
            controles << c;
            places << PlaceExport { attributEntier(c, "X"), attributEntier(c, "Y"), attributEntier(c, "H") };
        }
    QList<QList<qorxml::Element>> lignes;
    for (const QList<qsizetype>& rang : rangsDesPlaces(places)) {
        QList<qorxml::Element> ligne;
        for (const qsizetype k : rang) ligne << controles[k];
        lignes << ligne;
    }
    return lignes;
}

QStringList LignesTexteExport(const qorxml::Document& document)
{
    QStringList lignes;
    for (const qorxml::Element& page : document.Root().Children(QStringLiteral("Page")))
        for (const qorxml::Element& bloc : page.Children(QStringLiteral("Bloc")))
            for (const QList<qorxml::Element>& rang : LignesBloc(bloc)) {
                QStringList valeurs;
                for (const qorxml::Element& c : rang) valeurs << c.GetAttribute(QStringLiteral("Texte"));
                lignes << ligneTexte(valeurs);
            }
    return lignes;
}

qorxml::Document DocumentTableurExport(const qorxml::Document& document)
{
    // The rows of every block with their cells.
    QList<QList<CelluleTableur>> rangs;
    for (const qorxml::Element& page : document.Root().Children(QStringLiteral("Page")))
        for (const qorxml::Element& bloc : page.Children(QStringLiteral("Bloc")))
            for (const QList<qorxml::Element>& rang : LignesBloc(bloc)) {
                QList<CelluleTableur> cellules;
                for (const qorxml::Element& c : rang) {
                    CelluleTableur k;
                    k.texte = DoubleGuillemets(c.GetAttribute(QStringLiteral("Texte"))).left(LongueurCelluleTableur);
                    const int cadrage = attributEntier(c, "Cadrage");
                    k.alignement = (cadrage & 1) ? u'C' : (cadrage & 2) ? u'R' : u'L';
                    k.x0 = attributEntier(c, "X");
                    k.x1 = k.x0 + attributEntier(c, "W") - 1;
                    cellules << k;
                }
                rangs << cellules;
            }

    qorxml::Document d;
    qorxml::Element racine = d.CreateRoot(QStringLiteral("Document"));
    racine.AppendChild(QStringLiteral("SOURCE"));
    qorxml::Element colonnes = racine.AppendChild(QStringLiteral("COLUMNS"));
    qorxml::Element lignes = racine.AppendChild(QStringLiteral("DATA")).AppendChild(QStringLiteral("ROWS"));

    // The columns: the widest row, at least 10, share the extent of all cells.
    int n = ColonnesTableurMinimum;
    int a = 0;
    int b = 0;
    bool premier = true;
    for (const QList<CelluleTableur>& r : rangs) {
        n = std::max(n, int(r.size()));
        for (const CelluleTableur& k : r) {
            a = premier ? k.x0 : std::min(a, k.x0);
            b = premier ? k.x1 : std::max(b, k.x1);
            premier = false;
        }
    }
    const double w = double(b - a + 1) / n;
    QList<int> debuts;
    for (int k = 0; k < n; ++k) debuts << int(std::lround(a + k * w));

    int colonnesTotal = n;
    QList<QList<QString>> places;
    for (const QList<CelluleTableur>& r : rangs) {
        QList<QString> ligne(n);
        QList<bool> prise(n, false);
        for (const CelluleTableur& k : r) {
            const int p = k.alignement == u'L' ? k.x0 : (k.x0 + k.x1) / 2;
            int col = std::clamp(int(std::floor((p - a) / w)), 0, n - 1);
            while (col < n - 1 && debuts.value(col + 1) < p) ++col;
            int cible = col;
            while (cible < ligne.size() && prise[cible]) ++cible;
            if (cible >= ligne.size()) {
                ligne << QString();
                prise << false;
                cible = int(ligne.size()) - 1;
            }
            if (cible != col) {
                while (debuts.size() <= cible) debuts << p;
                debuts[cible] = p;
            }
            ligne[cible] = k.texte;
            prise[cible] = true;
        }
        colonnesTotal = std::max(colonnesTotal, int(ligne.size()));
        places << ligne;
    }
    for (int k = 1; k <= colonnesTotal; ++k) {
        qorxml::Element c = colonnes.AppendChild(QStringLiteral("COLUMN"));
        c.SetAttribute(QStringLiteral("NAME"), QString::number(k));
        c.SetAttribute(QStringLiteral("TYPE"), QStringLiteral("string"));
        c.SetAttribute(QStringLiteral("LABEL"), QStringLiteral(" "));
        c.SetAttribute(QStringLiteral("SCALE"), QStringLiteral("0"));
    }
    for (QList<QString>& ligne : places) {
        while (ligne.size() < colonnesTotal) ligne << QString();
        qorxml::Element row = lignes.AppendChild(QStringLiteral("ROW"));
        for (const QString& texte : ligne) {
            qorxml::Element c = row.AppendChild(QStringLiteral("C"));
            if (!texte.isEmpty()) c.SetText(texte);
        }
    }
    return d;
}

void FinExportEdition(const qorxml::Document& document)
{
    EtatExport& x = etatExport();
    core::ecran().PointeurSouris(core::PointeurSablier);
    try {
        if (x.ModeExport == ExportTableur)
            etat().services().EnvoieTableur(DocumentTableurExport(document));
        else if (x.ModeExport == ExportTexte)
            termineTexte(x.Flux ? *x.Flux : *ouvreTexte(x.CheminExport), x.Tampon, document);
        else if (!x.CheminExport.isEmpty())
            document.Save(x.CheminExport);
    } catch (const vb::Erreur& erreur) {
        erreurExport(erreur.description());
    }
    x.Flux.reset();
    x.Tampon.clear();
    core::ecran().PointeurSouris(core::PointeurDefaut);
    x.ModeExport = ExportXml;
}

} // namespace print
