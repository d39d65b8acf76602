/*
 * Reads an ECX file as a stream and turns the attributes of its elements into the import's plain
 * structures. LitElementsECX drives the walk: it places each element in the tree, then hands its
 * name, line and an attribute accessor to the caller's callback. The Lit...ECX functions take that
 * accessor and build one piece, line, due date, analytic row or encaissement row, using NombreECX
 * and DateECX for the conversions. The accessor reads the reader's current node, so it must be
 * used during the callback and not kept.
 */
#include "exchange/importecx_passe.h"

#include "exchange/erreursxml.h"
#include "exchange/lectureecx.h"
#include "platform/vb/dates.h"
#include "platform/vb/horloge.h"

#include <QFile>
#include <QFileInfo>
#include <charconv>
#include <cstring>
#include <libxml/xmlreader.h>
#include <memory>

namespace exchange {

namespace {

    // The elements of the ECX tree, each with the parent it must have.
    struct ElementConnu
    {
        const char* nom;
        // An empty parent marks the root; the walk compares this name with the last open element.
        const char* parent;
        QString texte;
    };
    // Returns null for a name outside the table, which the walk refuses. The table is static, so
    // the returned pointer stays valid.
    const ElementConnu* elementECX(const char* nom)
    {
        static const ElementConnu elements[] = {
            { "ECX", "", QStringLiteral("ECX") },
            { "INFORMATION", "ECX", QStringLiteral("INFORMATION") },
            { "DOSSIER", "ECX", QStringLiteral("DOSSIER") },
            { "PC", "ECX", QStringLiteral("PC") },
            { "JOURNAL", "ECX", QStringLiteral("JOURNAL") },
            { "DEVISE", "DOSSIER", QStringLiteral("DEVISE") },
            { "LIGNEDEVISE", "DEVISE", QStringLiteral("LIGNEDEVISE") },
            { "AXEANALYTIQUE", "DOSSIER", QStringLiteral("AXEANALYTIQUE") },
            { "POSTEANA", "AXEANALYTIQUE", QStringLiteral("POSTEANA") },
            { "COMPTE", "PC", QStringLiteral("COMPTE") },
            { "COMPTEADRESSE", "COMPTE", QStringLiteral("COMPTEADRESSE") },
            { "COMPTERIB", "COMPTE", QStringLiteral("COMPTERIB") },
            { "COMPTETVA", "COMPTE", QStringLiteral("COMPTETVA") },
            { "PIECE", "JOURNAL", QStringLiteral("PIECE") },
            { "LIGNE", "PIECE", QStringLiteral("LIGNE") },
            { "ECHEANCE", "LIGNE", QStringLiteral("ECHEANCE") },
            { "VENTILANA", "LIGNE", QStringLiteral("VENTILANA") },
            { "REGLEMENT", "LIGNE", QStringLiteral("REGLEMENT") },
            { "ENCAISSEMENT", "LIGNE", QStringLiteral("ENCAISSEMENT") },
        };
        // The lines first: they are most of a file.
        static const int ordre[] = { 14, 13, 16, 15, 17, 18, 4, 9, 10, 11, 12, 8, 7, 5, 6, 1, 2, 3, 0 };
        // The order holds positions in the table above (14 is LIGNE, 13 is PIECE). An entry added
        // or moved there must be carried over to it, or its name is no longer found and files
        // using it are refused.
        for (const int i : ordre)
            if (std::strcmp(elements[i].nom, nom) == 0) return &elements[i];
        return nullptr;
    }

    struct LibereLecteur
    {
        void operator()(xmlTextReaderPtr r) const { xmlFreeTextReader(r); }
    };

} // namespace

// Text that is not a number gives 0, with no error reported. With `virgule`, "1234,56" becomes
// "1234.56" and is read as 1234.56; without it the comma makes the text unreadable and the result
// is 0.
double NombreECX(QString t, bool virgule)
{
    t = t.trimmed();
    if (virgule) t.replace(u',', u'.');
    // Plain decimals (most of a file) read directly; anything else as Qt reads it.
    if (!t.isEmpty() && t.size() < 64) {
        char chiffres[64];
        bool simple = true;
        for (qsizetype i = 0; i < t.size() && simple; ++i) {
            const char16_t c = t.at(i).unicode();
            // A minus sign is accepted in first position only; an exponent such as "1e3" leaves
            // this path and is read by Qt as 1000.
            simple = (c >= u'0' && c <= u'9') || c == u'.' || (c == u'-' && i == 0);
            chiffres[i] = char(c);
        }
        double x = 0;
        if (simple) {
            const auto [fin, erreur] = std::from_chars(chiffres, chiffres + t.size(), x);
            // The whole text must be consumed: "1.2.3" stops at the second point, goes on to Qt
            // and ends as 0.
            if (erreur == std::errc() && fin == chiffres + t.size()) return x;
        }
    }
    bool ok = false;
    const double x = t.toDouble(&ok);
    return ok ? x : 0;
}

QDate DateECX(const QString& t)
{
    // Ten characters keep the day and drop a time that follows: "2024-03-15T08:30:00" is read as
    // 15 March 2024.
    const QString jour = t.trimmed().left(10);
    if (jour.size() == 10 && jour.at(4) == u'-' && jour.at(7) == u'-') {
        // The usual form read directly: digits only, else as Qt reads it.
        const auto nombreDe = [&jour](int debut, int n) {
            int v = 0;
            for (int i = debut; i < debut + n; ++i) {
                const char16_t c = jour.at(i).unicode();
                if (c < u'0' || c > u'9') return -1;
                v = v * 10 + (c - u'0');
            }
            return v;
        };
        const int a = nombreDe(0, 4), m = nombreDe(5, 2), j = nombreDe(8, 2);
        // An impossible day such as "2024-02-30" gives an invalid QDate, which CauseRejetLigneECX
        // later turns into a reject.
        if (a >= 0 && m >= 0 && j >= 0) return QDate(a, m, j);
    }
    return QDate::fromString(jour, Qt::ISODate);
}

PieceLue LitPieceECX(const AttributImportECX& a)
{
    PieceLue p;
    // Kept as text because LitLigneECX falls back on it for a line without a date of its own.
    p.date = a("DATEECR");
    p.libelle = a("LIBPIECE");
    p.devise = a("DEVISE").trimmed();
    p.cours = a("COURSDEVISE");
    p.typeOrigine = a("TYPEORIGINE");
    p.dgiOrigine = a("DGIORIGINE");
    p.infoOrigine = a("INFOORIGINE");
    return p;
}

Ventilation LitVentilationECX(const AttributImportECX& a)
{
    return { a("POSTE").trimmed().toUpper(), NombreECX(a("MONTANT")) };
}

EcheanceLue LitEcheanceECX(const AttributImportECX& a)
{
    EcheanceLue ech;
    ech.montant = NombreECX(a("MONTANTREF"));
    // MONTANT serves when MONTANTREF is missing, unreadable or zero, as NombreECX gives 0 in all
    // three cases.
    if (ech.montant == 0) ech.montant = NombreECX(a("MONTANT"));
    ech.mode = a("MODEPAIEMENT").trimmed().left(3);
    ech.libelle = a("LIBELLE").left(60);
    ech.date = DateECX(a("DATEECH"));
    ech.avoir = a("FLAVOIR").trimmed() == QLatin1String("1");
    return ech;
}

// Texts are taken at full length here; ecritEncaissement cuts them to the column sizes and writes
// an invalid date as Null.
Encaissement LitEncaissementECX(const AttributImportECX& a)
{
    Encaissement e;
    e.reference = a("REFERENCE");
    e.compte = a("COMPTE");
    e.libelle = a("LIBELLE");
    e.typeDoc = a("TYPEDOC");
    e.dateTva = DateECX(a("DATETVA"));
    e.dateDoc = DateECX(a("DATEDOC"));
    e.montant = NombreECX(a("MONTANTTVA"));
    return e;
}

LigneFichierECX LitLigneECX(const AttributImportECX& a, const PieceLue& piece)
{
    LigneFichierECX l;
    l.reference = a("REFERENCE");
    l.libelle = a("LIBMANU");
    l.carLett = a("CARLETTRAGE").trimmed();
    l.montant = NombreECX(a("MONTANTREF"));
    l.montantDevise = NombreECX(a("MONTANT"));
    // Only a SENS equal to 1 means debit; a missing or other value means credit.
    // MONTANTREF="120.50" with SENS="-1" gives debit 0 and credit 120.50.
    const bool debitSens = NombreECX(a("SENS")) == 1;
    l.debit = debitSens ? l.montant : 0;
    l.credit = debitSens ? 0 : l.montant;
    l.texteDate = a("DATEECR").trimmed();
    if (l.texteDate.isEmpty()) l.texteDate = piece.date.trimmed();
    // The line's date comes first, then the piece's, then the current day. A date that is present
    // but unreadable does not fall back: it stays invalid.
    l.date = l.texteDate.isEmpty() ? vb::versQDate(vb::Date()) : DateECX(l.texteDate);
    return l;
}

bool LitElementsECX(const QString& chemin,
    const std::function<bool(const QString& element, int ligne, const AttributImportECX& attribut)>& element,
    QString& raison)
{
    raison.clear();
    const QFileInfo info(chemin);
    auto refuse = [&](const QString& quoi) {
        raison = QStringLiteral("Fichier %1, %2").arg(chemin, quoi);
        return false;
    };
    if (!info.exists()) return refuse(QStringLiteral("introuvable."));
    if (info.size() > kTailleMaxECX) return refuse(QStringLiteral("trop volumineux (plus de 2 Go)."));
    // A file cut short is told as such at once, before anything of it is read.
    if (const QString fin = FinManquanteECX(chemin); !fin.isEmpty()) return refuse(fin + u'.');
    // Declared before the reader so that it is destroyed after it, as the reader is attached to it
    // below.
    ErreursXML erreurs;
    // XML_PARSE_NONET keeps the parser from fetching a DTD or entity over the network.
    std::unique_ptr<xmlTextReader, LibereLecteur> lecteur(
        xmlReaderForFile(QFile::encodeName(chemin).constData(), nullptr, XML_PARSE_NONET));
    if (!lecteur) return refuse(QStringLiteral("illisible."));
    xmlTextReaderPtr l = lecteur.get();
    erreurs.suit(l, chemin);
    QString trop;
    // The accessor can only return text, so an oversized attribute is noted in `trop` and read as
    // empty; the walk tests `trop` once the callback returns.
    const AttributImportECX attribut = [l, &trop](const char* nom) {
        // The value read in place when the element holds it as one text (the usual case),
        // otherwise as the reader gives it (entities, values a DTD defaults).
        const xmlNodePtr courant = xmlTextReaderCurrentNode(l);
        if (courant && courant->type == XML_ELEMENT_NODE) {
            for (xmlAttrPtr a = courant->properties; a; a = a->next) {
                if (a->ns || !xmlStrEqual(a->name, reinterpret_cast<const xmlChar*>(nom))) continue;
                const xmlNode* c = a->children;
                // An attribute without a child is an empty value; one made of several nodes or an
                // entity reference is left to the reader call below.
                if (c && (c->type != XML_TEXT_NODE || c->next)) break;
                const char* v = c && c->content ? reinterpret_cast<const char*>(c->content) : "";
                const int taille = int(qstrlen(v));
                if (taille <= kAttributMaxECX) return QString::fromUtf8(v, taille);
                trop = QString::fromLatin1(nom);
                return QString();
            }
        }
        // This call returns an allocated copy, freed below, or null when the attribute is absent.
        xmlChar* v = xmlTextReaderGetAttribute(l, reinterpret_cast<const xmlChar*>(nom));
        if (!v) return QString();
        const int n = xmlStrlen(v);
        QString t;
        if (n > kAttributMaxECX)
            trop = QString::fromLatin1(nom);
        else
            t = QString::fromUtf8(reinterpret_cast<const char*>(v), n);
        xmlFree(v);
        return t;
    };
    // Names of the open elements from the root down to the last one read.
    QStringList pile;
    int r = 1;
    while ((r = xmlTextReaderRead(l)) == 1) {
        if (xmlTextReaderNodeType(l) != XML_READER_TYPE_ELEMENT) continue;
        const xmlNodePtr noeud = xmlTextReaderCurrentNode(l);
        // The node's own line is preferred, since the parser's position may already be further on.
        const long ligneNoeud = noeud ? xmlGetLineNo(noeud) : -1;
        const int ligne = ligneNoeud > 0 ? int(ligneNoeud) : xmlTextReaderGetParserLineNumber(l);
        const char* nomLu = reinterpret_cast<const char*>(xmlTextReaderConstName(l));
        const ElementConnu* connu = elementECX(nomLu);
        const QString nom = connu ? connu->texte : QString::fromUtf8(nomLu);
        const int profondeur = xmlTextReaderDepth(l);
        const char* parent = connu ? connu->parent : nullptr;
        if (profondeur < 0 || profondeur > pile.size())
            return refuse(QStringLiteral("ligne %1 : élément %2 mal placé.").arg(ligne).arg(nom));
        // End tags are skipped, so the depth tells what has closed. After ECX, JOURNAL, PIECE,
        // LIGNE, a new PIECE at depth 2 cuts the stack to ECX, JOURNAL, and its parent is read as
        // JOURNAL.
        pile.resize(profondeur);
        const QString parentLu = pile.isEmpty() ? QString() : pile.last();
        // An unknown element has a null parent and is refused rather than skipped. The root is
        // accepted only as ECX, whose empty parent matches the empty stack.
        if (!parent || parentLu != QLatin1String(parent))
            return refuse(
                QStringLiteral("ligne %1 : élément %2 inattendu%3.")
                    .arg(ligne)
                    .arg(nom, parentLu.isEmpty() ? QString() : QStringLiteral(" dans %1").arg(parentLu)));
        pile.append(nom);
        const bool suite = element(nom, ligne, attribut);
        // Tested before `suite`, so an oversized attribute is reported even when the callback
        // asked to stop.
        if (!trop.isEmpty())
            return refuse(
                QStringLiteral("ligne %1 : l'attribut %2 de %3 dépasse 64 Ko.").arg(ligne).arg(trop, nom));
        if (!suite) return true;
    }
    // Zero is the normal end and a negative value a parse error. The callback has by then received
    // the elements before the fault, so a caller that writes as it goes must be able to undo it.
    if (r != 0)
        return refuse(
            erreurs.premiere().isEmpty() ? QStringLiteral("mal formé.") : erreurs.premiere() + u'.');
    return true;
}

} // namespace exchange
