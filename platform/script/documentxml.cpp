// The DOM of the scripts' XML documents, over qorxml (documentxml.h).

#include "platform/script/documentxml.h"

#include "platform/vb/erreur.h"
#include "platform/vb/numeroserreur.h"

#include <QFileInfo>
#include <QRegularExpression>

namespace vbscript {

namespace {

    // Answers the members a script calls on an XML document by comparing upper-case names one
    // after the other and handing the work to qorxml. The document object, its nodes and its parse
    // error hold one shared Etat, so a node keeps working after the script has let go of the
    // document. What a script makes, copies or sets is charged to Etat before the tree changes,
    // while a load starts the counts afresh from the tree it read. Lists and selections wrap the
    // elements found at the time of the call, and appending goes through one function for nodes
    // and document alike.
    const QString kSource = QStringLiteral("DOMDocument");

} // namespace

// What a document and the nodes made from it share: the document, its rules, what it spent, and
// the last load's error.
struct DocumentXmlScript::Etat
{
    // Replaced as a whole when a load fails, so code holding Etat must go through this field and
    // not keep an element of it across a load.
    qorxml::Document document;
    ReglesDocumentXml regles;
    // Running totals, not the present size of the tree: removing a node or replacing a text gives
    // nothing back.
    qint64 elements = 0;
    qint64 caracteres = 0;
    bool async = true;
    int codeErreur = 0;
    int ligneErreur = 0;
    QString raison;

    // Charges first and compares after, raising error 7 above a bound. The bound itself is
    // allowed: with elementsMax at 1000000, the millionth element passes and the next one raises.
    // Callers charge before they touch the tree, so that a refused operation leaves the tree as it
    // was.
    void depense(qint64 nbElements, qint64 nbCaracteres)
    {
        elements += nbElements;
        caracteres += nbCaracteres;
        if (elements > regles.elementsMax)
            vb::leveErreur(vb::ErrMemoireInsuffisante,
                QStringLiteral("Le document XML dépasse %1 éléments").arg(regles.elementsMax), kSource);
        if (caracteres > regles.caracteresMax)
            vb::leveErreur(vb::ErrMemoireInsuffisante,
                QStringLiteral("Le document XML dépasse %1 caractères de texte").arg(regles.caracteresMax), kSource);
    }
};

namespace {

    using Etat = DocumentXmlScript::Etat;

    // Both bounds are included. It has to run before a member reads args.at(i), which requires the
    // index to exist.
    void nombreArguments(const QList<Valeur>& args, int minimum, int maximum)
    {
        if (args.size() < minimum || args.size() > maximum)
            vb::leveErreur(vb::ErrNombreArguments, {}, kSource);
    }

    // Refuses an object outright instead of trying to turn it into text; other values go through
    // CStr.
    QString texteArgument(const QList<Valeur>& args, int i)
    {
        if (args.at(i).estObjet) vb::leveErreur(vb::ErrTypeIncompatible, {}, kSource);
        return vb::CStr(args.at(i).v);
    }

    // Counts the element itself and all its descendants: a root with two childless children gives
    // 3. This is the price of copying the subtree.
    qint64 tailleArbre(const qorxml::Element& e)
    {
        qint64 n = 1;
        for (const qorxml::Element& c : e.Children())
            n += tailleArbre(c);
        return n;
    }

    // Keeps no copy of the error: it reads Etat at each call, so an object obtained before a
    // second load reports the outcome of that second load.
    class ErreurAnalyse : public ObjetScript
    {
    public:
        explicit ErreurAnalyse(std::shared_ptr<Etat> etat)
            : m_etat(std::move(etat))
        {
        }
        QString Nom() const override { return QStringLiteral("IXMLDOMParseError"); }
        Valeur Appelle(const QString& membre, QList<Valeur>& args) override
        {
            // No member here takes arguments, so the count is checked once for all of them, before
            // the name.
            nombreArguments(args, 0, 0);
            if (membre == QLatin1String("ERRORCODE")) return vb::Variant(m_etat->codeErreur);
            if (membre == QLatin1String("LINE")) return vb::Variant(m_etat->ligneErreur);
            if (membre == QLatin1String("REASON")) return vb::Variant(m_etat->raison);
            vb::leveErreur(vb::ErrMethodeNonGeree, {}, kSource);
        }

    private:
        std::shared_ptr<Etat> m_etat;
    };

    // Declared ahead because the list's constructor makes nodes; that constructor is defined
    // further down, once Noeud is complete.
    class Noeud;

    // A fixed list: the nodes are wrapped once, in the constructor, and elements added to the tree
    // later do not appear in it.
    class ListeNoeuds : public ObjetScript
    {
    public:
        ListeNoeuds(std::shared_ptr<Etat> etat, const QList<qorxml::Element>& elements);
        QString Nom() const override { return QStringLiteral("IXMLDOMNodeList"); }
        Valeur Appelle(const QString& membre, QList<Valeur>& args) override
        {
            if (membre == QLatin1String("LENGTH")) {
                nombreArguments(args, 0, 0);
                return vb::Variant(static_cast<qint32>(m_noeuds.size()));
            }
            if (membre == QLatin1String("ITEM")) {
                nombreArguments(args, 1, 1);
                // Indexes start at 0. With three nodes, 0 to 2 give a node, while -1 or 3 gives
                // Nothing and raises no error.
                const qint64 i = vb::CLng(args.at(0).v);
                return i >= 0 && i < m_noeuds.size() ? m_noeuds.at(i) : Valeur::depuisObjet(nullptr);
            }
            vb::leveErreur(vb::ErrMethodeNonGeree, {}, kSource);
        }
        // Hands out the same node objects as ITEM, so a node re-pointed by an append is seen
        // through both.
        QList<Valeur> Elements() override { return m_noeuds; }

    private:
        QList<Valeur> m_noeuds;
    };

    // An element. One made by createElement stands alone in a document of its own until it is
    // appended; appending a node puts a copy in place and makes this object stand for the copy,
    // so that the script's variable goes on naming the node in the tree.
    class Noeud : public ObjetScript
    {
    public:
        Noeud(std::shared_ptr<Etat> etat, qorxml::Element element)
            : m_etat(std::move(etat))
            , m_element(std::move(element))
        {
        }
        QString Nom() const override { return QStringLiteral("IXMLDOMElement"); }
        const qorxml::Element& element() const { return m_element; }
        // Changes which element this object names without touching either tree; ajoute calls it
        // once the copy is in place.
        void rattache(qorxml::Element e) { m_element = std::move(e); }

        Valeur Appelle(const QString& membre, QList<Valeur>& args) override;
        // TEXT is the one property that can be set on a node; any other name raises.
        void Affecte(const QString& membre, QList<Valeur>& args, const Valeur& valeur) override
        {
            nombreArguments(args, 0, 0);
            if (membre != QLatin1String("TEXT")) vb::leveErreur(vb::ErrMethodeNonGeree, {}, kSource);
            if (valeur.estObjet) vb::leveErreur(vb::ErrTypeIncompatible, {}, kSource);
            // Null is taken as an empty text, so it never reaches CStr.
            const QString t = vb::IsNull(valeur.v) ? QString() : vb::CStr(valeur.v);
            // The whole new text is charged, whatever it replaces: setting ten characters twice
            // costs 20.
            m_etat->depense(0, t.size());
            m_element.SetText(t);
        }

    private:
        std::shared_ptr<Etat> m_etat;
        qorxml::Element m_element;
    };

    ListeNoeuds::ListeNoeuds(std::shared_ptr<Etat> etat, const QList<qorxml::Element>& elements)
    {
        m_noeuds.reserve(elements.size());
        for (const qorxml::Element& e : elements)
            m_noeuds.append(Valeur::depuisObjet(std::make_shared<Noeud>(etat, e)));
    }

    // Makes a new object at each call, so reading the same element twice gives the script two
    // objects naming one element.
    Valeur noeudOuRien(const std::shared_ptr<Etat>& etat, const qorxml::Element& e)
    {
        return e.IsNothing() ? Valeur::depuisObjet(nullptr) : Valeur::depuisObjet(std::make_shared<Noeud>(etat, e));
    }

    // The cast gives null for another kind of object as well as for Nothing, and both raise. The
    // reference returned is owned by the argument, so it must not be kept beyond the call.
    Noeud& noeudArgument(const QList<Valeur>& args, int i)
    {
        auto* n = dynamic_cast<Noeud*>(args.at(i).objet.get());
        if (!args.at(i).estObjet || !n) vb::leveErreur(vb::ErrTypeIncompatible, QStringLiteral("Un élément XML est attendu"), kSource);
        return *n;
    }

    // Appends `enfant` below `parent` (or as the document's root when parent is Nothing).
    Valeur ajoute(const std::shared_ptr<Etat>& etat, const qorxml::Element& parent, const Valeur& arg, Noeud& enfant)
    {
        // Copied because rattache later replaces the element held by enfant, while the original is
        // still needed for the checks and the removal.
        const qorxml::Element source = enfant.element();
        // Climbs from the parent to the top, so the element is refused below itself and below any
        // of its descendants. For the document's own append, parent is Nothing and the loop does
        // not run.
        for (qorxml::Element p = parent; !p.IsNothing(); p = p.Parent())
            if (p == source)
                vb::leveErreur(vb::ErrAppelIncorrect, QStringLiteral("Un élément XML ne peut pas être placé en lui-même"), kSource);
        // The whole subtree is charged because it is copied, even when the script only moves it.
        // An element made by CREATEELEMENT therefore costs 1 when made and 1 more when appended.
        etat->depense(tailleArbre(source), 0);
        qorxml::Element copie;
        if (parent.IsNothing()) {
            // A document has a single root: a second one is refused, not put in place of the
            // first.
            if (!etat->document.Root().IsNothing())
                vb::leveErreur(vb::ErrAppelIncorrect, QStringLiteral("Le document XML a déjà un élément racine"), kSource);
            copie = etat->document.AppendCopy(source);
        } else {
            // The parameter is const and AppendCopy changes the tree, hence the temporary handle
            // on the same element.
            copie = qorxml::Element(parent).AppendCopy(source);
        }
        // Taken out only once the copy exists, which turns the copy into a move. An element
        // without a parent, such as one fresh from CREATEELEMENT, has no place to be removed from.
        if (!source.Parent().IsNothing()) qorxml::Element(source).Remove();
        enfant.rattache(copie);
        // The script gets back the object it passed, which now names the copy in the tree.
        return arg;
    }

    // Shared by nodes and document, which differ only in the function that runs the path. When
    // nothing matches, the single form gives Nothing and the other an empty list.
    Valeur selection(const std::shared_ptr<Etat>& etat, const QString& membre, const QList<Valeur>& args,
        const std::function<QList<qorxml::Element>(const QString&)>& selectionne)
    {
        nombreArguments(args, 1, 1);
        const QList<qorxml::Element> e = selectionne(texteArgument(args, 0));
        if (membre == QLatin1String("SELECTSINGLENODE"))
            return noeudOuRien(etat, e.isEmpty() ? qorxml::Element() : e.first());
        return Valeur::depuisObjet(std::make_shared<ListeNoeuds>(etat, e));
    }

    // Names are compared as they come, so membre must already be in upper case. Each branch checks
    // its own argument count before reading an argument.
    Valeur Noeud::Appelle(const QString& membre, QList<Valeur>& args)
    {
        const qorxml::Element& e = m_element;
        if (membre == QLatin1String("NODENAME") || membre == QLatin1String("TAGNAME")) {
            nombreArguments(args, 0, 0);
            return vb::Variant(e.Name());
        }
        if (membre == QLatin1String("TEXT")) {
            nombreArguments(args, 0, 0);
            return vb::Variant(e.Text());
        }
        if (membre == QLatin1String("XML")) {
            nombreArguments(args, 0, 0);
            return vb::Variant(e.Xml());
        }
        if (membre == QLatin1String("GETATTRIBUTE")) {
            nombreArguments(args, 1, 1);
            // Null is passed as the fallback, so that a script can tell it from an attribute
            // holding an empty text.
            return e.GetAttributeValue(texteArgument(args, 0), vb::Variant(vb::Null));
        }
        if (membre == QLatin1String("SETATTRIBUTE")) {
            nombreArguments(args, 2, 2);
            if (args.at(1).estObjet) vb::leveErreur(vb::ErrTypeIncompatible, {}, kSource);
            const QString valeur = vb::IsNull(args.at(1).v) ? QString() : vb::CStr(args.at(1).v);
            // Only the value's length is charged, not the name's, and it is charged again each
            // time the attribute is set.
            m_etat->depense(0, valeur.size());
            qorxml::Element(e).SetAttribute(texteArgument(args, 0), valeur);
            return {};
        }
        if (membre == QLatin1String("REMOVEATTRIBUTE")) {
            nombreArguments(args, 1, 1);
            qorxml::Element(e).RemoveAttribute(texteArgument(args, 0));
            return {};
        }
        if (membre == QLatin1String("APPENDCHILD")) {
            nombreArguments(args, 1, 1);
            return ajoute(m_etat, e, args.at(0), noeudArgument(args, 0));
        }
        if (membre == QLatin1String("REMOVECHILD")) {
            nombreArguments(args, 1, 1);
            Noeud& enfant = noeudArgument(args, 0);
            // Only a direct child is accepted; a grandchild raises, even though it lies below this
            // element.
            if (!(enfant.element().Parent() == e))
                vb::leveErreur(vb::ErrAppelIncorrect, QStringLiteral("L'élément XML n'est pas un enfant de celui-ci"), kSource);
            qorxml::Element(enfant.element()).Remove();
            // Gives back the object received, which the script can go on using as the value of the
            // call.
            return args.at(0);
        }
        if (membre == QLatin1String("PARENTNODE")) {
            nombreArguments(args, 0, 0);
            return noeudOuRien(m_etat, e.Parent());
        }
        if (membre == QLatin1String("CHILDNODES")) {
            nombreArguments(args, 0, 0);
            return Valeur::depuisObjet(std::make_shared<ListeNoeuds>(m_etat, e.Children()));
        }
        if (membre == QLatin1String("SELECTNODES") || membre == QLatin1String("SELECTSINGLENODE"))
            return selection(m_etat, membre, args, [&](const QString& x) { return e.SelectNodes(x); });
        vb::leveErreur(vb::ErrMethodeNonGeree, {}, kSource);
    }

    // The line a parser's message names ("ligne 3 : ..."), 0 when none.
    int ligneDuMessage(const QString& message)
    {
        // Compiled once, at the first call. The first match wins, and case matters: "ligne 12,
        // puis ligne 15" gives 12.
        static const QRegularExpression ligne(QStringLiteral("ligne (\\d+)"));
        const QRegularExpressionMatch m = ligne.match(message);
        return m.hasMatch() ? m.captured(1).toInt() : 0;
    }

} // namespace

DocumentXmlScript::DocumentXmlScript(ReglesDocumentXml regles)
    : m_etat(std::make_shared<Etat>())
{
    m_etat->regles = std::move(regles);
}

DocumentXmlScript::~DocumentXmlScript() = default;

QString DocumentXmlScript::Nom() const
{
    return QStringLiteral("DOMDocument");
}

// A reference to the live document, not a copy: later loads and appends show through it. It lasts
// as long as something still holds the Etat.
const qorxml::Document& DocumentXmlScript::Document() const
{
    return m_etat->document;
}

Valeur DocumentXmlScript::Appelle(const QString& membre, QList<Valeur>& args)
{
    Etat& etat = *m_etat;
    if (membre == QLatin1String("LOAD") || membre == QLatin1String("LOADXML")) {
        nombreArguments(args, 1, 1);
        // Read outside the try: a wrong argument raises in the script, whereas errors raised
        // inside the try become a False result.
        const QString argument = texteArgument(args, 0);
        // Cleared before the attempt, so that a load that succeeds does not leave the previous
        // error in PARSEERROR.
        etat.codeErreur = 0;
        etat.ligneErreur = 0;
        etat.raison.clear();
        try {
            if (membre == QLatin1String("LOADXML")) {
                etat.document.LoadXml(argument);
            } else {
                // This refusal is raised inside the try too, so the script sees False and finds
                // the number in ERRORCODE.
                if (!etat.regles.RegleChemin)
                    vb::leveErreur(vb::ErrPermissionRefusee,
                        QStringLiteral("Les scripts n'ont pas accès aux fichiers (« %1 »)").arg(argument), kSource);
                const QString chemin = etat.regles.RegleChemin(argument, false);
                // Measured before loading, so that an oversized file is not read at all. QFileInfo
                // gives 0 for a file that does not exist, which passes here and is left to Load.
                if (QFileInfo(chemin).size() > etat.regles.tailleFichierMax)
                    vb::leveErreur(vb::ErrMemoireInsuffisante,
                        QStringLiteral("Le fichier XML « %1 » dépasse %2 octets").arg(argument).arg(etat.regles.tailleFichierMax),
                        kSource);
                etat.document.Load(chemin);
            }
            // The counts restart only once the new text has been read. The loaded elements are
            // then charged, but not their text: caracteresMax covers only what the script sets
            // afterwards.
            etat.elements = 0;
            etat.caracteres = 0;
            if (!etat.document.Root().IsNothing()) etat.depense(tailleArbre(etat.document.Root()), 0);
            return vb::Variant(true);
        } catch (const vb::Erreur& e) {
            // A failed load leaves an empty document, not the former one. This also covers a text
            // that parsed but holds more than elementsMax elements.
            etat.document = qorxml::Document();
            etat.codeErreur = e.numero();
            etat.ligneErreur = ligneDuMessage(e.description());
            etat.raison = e.description();
            return vb::Variant(false);
        }
    }
    if (membre == QLatin1String("SAVE")) {
        nombreArguments(args, 1, 1);
        const QString argument = texteArgument(args, 0);
        // Unlike in LOAD, nothing is caught here: a refusal or a failed write stops the script's
        // call with an error.
        if (!etat.regles.RegleChemin)
            vb::leveErreur(vb::ErrPermissionRefusee,
                QStringLiteral("Les scripts n'ont pas accès aux fichiers (« %1 »)").arg(argument), kSource);
        etat.document.Save(etat.regles.RegleChemin(argument, true));
        return {};
    }
    if (membre == QLatin1String("CREATEELEMENT")) {
        nombreArguments(args, 1, 1);
        // Charged although the element is not in the tree yet, so that a script making elements
        // without appending them is bounded as well.
        etat.depense(1, 0);
        qorxml::Document seul;
        return Valeur::depuisObjet(std::make_shared<Noeud>(m_etat, seul.CreateRoot(texteArgument(args, 0))));
    }
    if (membre == QLatin1String("APPENDCHILD")) {
        nombreArguments(args, 1, 1);
        // The empty parent means the document itself, so the element becomes the root.
        return ajoute(m_etat, {}, args.at(0), noeudArgument(args, 0));
    }
    if (membre == QLatin1String("DOCUMENTELEMENT")) {
        nombreArguments(args, 0, 0);
        return noeudOuRien(m_etat, etat.document.Root());
    }
    if (membre == QLatin1String("CHILDNODES")) {
        nombreArguments(args, 0, 0);
        // Holds the root alone, or nothing when the document is empty.
        QList<qorxml::Element> racine;
        if (!etat.document.Root().IsNothing()) racine.append(etat.document.Root());
        return Valeur::depuisObjet(std::make_shared<ListeNoeuds>(m_etat, racine));
    }
    if (membre == QLatin1String("SELECTNODES") || membre == QLatin1String("SELECTSINGLENODE"))
        return selection(m_etat, membre, args, [&](const QString& x) { return etat.document.SelectNodes(x); });
    // The names left take no argument, so one check serves them all; an unknown name with
    // arguments therefore raises for their count first.
    nombreArguments(args, 0, 0);
    if (membre == QLatin1String("XML")) return vb::Variant(etat.document.Xml());
    if (membre == QLatin1String("TEXT"))
        return vb::Variant(etat.document.Root().IsNothing() ? QString() : etat.document.Root().Text());
    if (membre == QLatin1String("NODENAME")) return vb::Variant(QStringLiteral("#document"));
    // Gives back the flag as last set, True at first; nothing else reads it.
    if (membre == QLatin1String("ASYNC")) return vb::Variant(etat.async);
    if (membre == QLatin1String("PARSEERROR")) return Valeur::depuisObjet(std::make_shared<ErreurAnalyse>(m_etat));
    vb::leveErreur(vb::ErrMethodeNonGeree, {}, kSource);
}

// ASYNC is the only property a script can set on the document.
void DocumentXmlScript::Affecte(const QString& membre, QList<Valeur>& args, const Valeur& valeur)
{
    nombreArguments(args, 0, 0);
    if (membre != QLatin1String("ASYNC")) vb::leveErreur(vb::ErrMethodeNonGeree, {}, kSource);
    if (valeur.estObjet) vb::leveErreur(vb::ErrTypeIncompatible, {}, kSource);
    m_etat->async = vb::CBool(valeur.v); // loading is always synchronous
}

} // namespace vbscript
