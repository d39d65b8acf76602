#pragma once
// The XML document a script works on, with the DOM members scripts use (createElement,
// appendChild, documentElement, selectNodes, selectSingleNode, setAttribute, getAttribute, text,
// xml, save, load, loadXML, async, parseError, childNodes, length, item, nodeName), over
// qorxml::Document: no entity reaching outside, no network. Only elements are nodes here:
// childNodes and the selections list the elements, not text or attributes.
//
// A document reaches a file only through the rule its owner gives (`RegleChemin`): without one,
// save and load are refused (70). A document, with everything made from it, holds at most
// `elementsMax` elements made or copied and `caracteresMax` characters of text set, then 7; a file
// loaded is at most `tailleFichierMax` bytes.

#include "platform/script/moteurscript.h"
#include "platform/xml/document.h"

#include <functional>

namespace vbscript {

// What a document may do: its file rule and its bounds.
struct ReglesDocumentXml
{
    // Gives the path to use for a path a script names (`ecriture` for save), or raises.
    std::function<QString(const QString& chemin, bool ecriture)> RegleChemin;
    qint64 elementsMax = 1000000;
    qint64 caracteresMax = 64 * 1024 * 1024;
    qint64 tailleFichierMax = 16 * 1024 * 1024;
};

class DocumentXmlScript : public ObjetScript
{
public:
    explicit DocumentXmlScript(ReglesDocumentXml regles = {});
    ~DocumentXmlScript() override;

    QString Nom() const override;
    Valeur Appelle(const QString& membre, QList<Valeur>& args) override;
    void Affecte(const QString& membre, QList<Valeur>& args, const Valeur& valeur) override;

    const qorxml::Document& Document() const;

    struct Etat;

private:
    std::shared_ptr<Etat> m_etat;
};

} // namespace vbscript
