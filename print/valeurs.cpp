/*
 * Works out what each control of the loaded model prints, and shapes it with the control's format.
 * ValeurControle is the main path: a plain field goes straight from its source to the format under
 * a kept plan, while the others pass through statistics, label pieces, a script or ValeurElement,
 * which looks a name up among sources, script variables and rubrics. The job's owner answers for
 * rubric values, automatic formats and conversions. The model, its value cache and the job are
 * shared through etat(); values put in the cache by ForceValeurRubrique are found there by
 * valeurRubrique before it asks the owner.
 */
#include "print/valeurs.h"

#include "core/devises.h"
#include "core/etat.h"
#include "core/modbase.h"
#include "core/msgboite.h"
#include "platform/codepage/codepage.h"
#include "platform/vb/erreur.h"
#include "platform/vb/format.h"
#include "platform/vb/horloge.h"
#include "print/deroulement.h"
#include "print/etat.h"
#include "print/formatage.h"
#include "print/proprietaire.h"
#include "print/script.h"

#include <algorithm>
#include <cmath>

namespace print {

namespace {

    // Key values sent to the owner after a rubric's number; the fields of a longer primary key
    // beyond the sixth are left out.
    constexpr int kClesMax = 6;

    // Read only: a caller may hold the controls' list while a value is worked out, and a write
    // access would copy it all (ModeleModifiable is for the value cache).
    const ModeleCharge& charge() { return etat().Modele; }
    ModeleCharge& modeleModifiable() { return etat().Modele; }

    // Control numbers start at 0. Callers pass -1 for "no control", which fails here like a number
    // past the end.
    bool controleExiste(const ModeleCharge& m, int c)
    {
        return c >= 0 && c < m.controles.size();
    }
    bool controleValide(int c)
    {
        return controleExiste(charge(), c);
    }

    bool aStatistique(const ControleModele& c) { return (c.options & OptionStatistiques) != 0; }

    // The cache slot of a control, null when the number is out of range. The pointer goes into the
    // cache list, so it must be fetched again after anything that may resize or replace that list,
    // such as a call to the owner.
    CacheValeur* cacheControle(int c)
    {
        ModeleCharge& m = modeleModifiable();
        if (!controleValide(c)) return nullptr;
        // The cache can be shorter than the controls' list. Growing it keeps the entries already
        // there.
        if (m.cache.size() < m.controles.size()) m.cache.resize(m.controles.size());
        return &m.cache[c];
    }

    ProprietaireImpression* proprietaireTravail()
    {
        return etat().Travail.Proprietaire;
    }

    // Without an owner the answer is an empty Variant, the same as an owner that answers nothing:
    // callers must treat both alike.
    vb::Variant demande(int code, QList<vb::Variant> args)
    {
        ProprietaireImpression* p = proprietaireTravail();
        if (!p) return {};
        return p->FROMQORIMPR(code, args);
    }

    // A field the source of that name lacks, read on the source "_" + name: 0 read, 2 not there.
    int champSourceSoulignee(const QString& nomSource, const QString& champ, vb::Variant& valeur)
    {
        script::Valeur autre;
        if (script::ChercheVariable(QStringLiteral("_") + nomSource, autre) && autre.source
            && autre.source->Champ(champ, valeur))
            return 0;
        return 2;
    }

    // A field of the script data source of that name: 0 read, 1 no such source, 2 no such field,
    // 3 the source has no current record.
    int champSource(const QString& nomSource, const QString& champ, vb::Variant& valeur,
        std::shared_ptr<script::Source>& source)
    {
        script::Valeur v;
        if (!script::ChercheVariable(nomSource, v) || !v.source) return 1;
        // Set before the later checks, so the caller holds the source even with codes 2 and 3.
        // ValeurElement needs it after a 2 to try the field's display name.
        source = v.source;
        // An empty field name asks for the source alone. The test comes before the position check,
        // so the source is found even at its beginning or end.
        if (champ.isEmpty()) return 0;
        if (v.source->FinSource() || v.source->DebutSource()) return 3;
        if (v.source->Champ(champ, valeur)) return 0;
        return champSourceSoulignee(nomSource, champ, valeur);
    }

    // A field control's field, read on its source as ValeurElement reads it.
    vb::Variant champControle(
        Etat& e, TextesControle& t, const ControleModele& c, std::shared_ptr<script::Source>* rs = nullptr)
    {
        vb::Variant v;
        const QString& nomSource = t.sourceCle.de(c.source);
        const QString& nomChamp = t.champ.de(c.champ);
        int code = t.lecteur.lit(e.Script, nomSource, nomChamp, v, rs);
        // A field missing from its source gets a second chance on the underscored source before it
        // counts as absent.
        if (code == 2) code = champSourceSoulignee(nomSource, nomChamp, v);
        if (code == 0) return v;
        // A source without a current record shows the special value; a missing source or field
        // shows an empty string and does not stop the job.
        return code == 3 ? vb::Variant(ValeurSansEnregistrement) : vb::Variant(QString());
    }

    // Sorts a control's format once so that ValeurControle need not study it for each value. For
    // "#,##0.00" both masque and masqueNombre are true; for "dd/mm/yyyy" only masque is; for
    // "{AUTO}" neither is, and the control loses the direct path.
    PlanValeur& planValeur(TextesControle& t, const ControleModele& c)
    {
        PlanValeur& p = t.plan;
        if (p.vaut(c)) return p;
        p.fait = true;
        p.type = c.type;
        p.options = c.options;
        p.conversionEuro = c.conversionEuro;
        p.format = c.format;
        // A leading brace or an embedded NUL marks a format that needs the format step of
        // ValeurElement; a plain vb::Format would not do.
        const bool code = c.format.startsWith('{') || c.format.contains('\0');
        // The direct path is for fields that need no statistic, no owner's conversion and no coded
        // format, since it skips those steps.
        p.champDirect = c.type == ControleChamp && !aStatistique(c) && c.conversionEuro == 0 && !code;
        p.masque = !c.format.isEmpty() && !code && !c.format.startsWith('\'');
        p.masqueNombre = p.masque
            && std::all_of(c.format.cbegin(), c.format.cend(), [](char ch) { return QByteArrayView("#0,.;- ").contains(ch); });
        // The texts kept were written under the previous format and would be wrong under the new
        // one.
        p.ecrits.vide();
        return p;
    }

    // A Double through a mask of digits and separators: the text written for the same bits under
    // the same separators is given again.
    QString nombreMasque(PlanValeur& p, const vb::Variant& valeur, const QString& format)
    {
        // Reads the Double without conversion, so the caller must have checked the Variant's kind
        // first.
        const double x = valeur.reelBrut();
        // Infinities and NaN are formatted afresh and never enter the store of written texts.
        if (!std::isfinite(x)) return vb::Format(valeur, format);
        if (const QString* ecrit = p.ecrits.cherche(x)) return *ecrit;
        QString texte = vb::Format(valeur, format);
        p.ecrits.garde(x, texte);
        return texte;
    }

    // Null for an unknown number. The pointer goes into the model's own list and does not outlive
    // a change of that list.
    const RubriqueEdition* rubriqueNumero(int numero)
    {
        const int p = PositionRubrique(numero);
        return p < 0 ? nullptr : &charge().rubriques[p];
    }

    // The first control of the model that shows that rubric; -1 when none.
    int controleDeRubrique(int numero)
    {
        const QList<ControleModele>& cs = charge().controles;
        for (qsizetype i = 0; i < cs.size(); ++i)
            if (cs[i].type == ControleRubrique && cs[i].rubrique == numero) return int(i);
        return -1;
    }

    // The table of a rubric's source: the text before the first ";", upper case, trimmed.
    QString tableSource(const RubriqueEdition& r)
    {
        const QString s = codepage::fromCp1252(r.source);
        return s.section(u';', 0, 0).trimmed().toUpper();
    }

    // The values of the table's primary key on the recordset's current record, in key order.
    QList<vb::Variant> valeursCle(const QString& table, const std::shared_ptr<script::Source>& rs)
    {
        // Keys are read from the first primary index found. No open database, no recordset or an
        // unknown table gives an empty list, and a database error gives the keys gathered so far,
        // so the owner is still asked.
        QList<vb::Variant> cles;
        dao::Database& db = core::base().DbDossier;
        if (db.isNothing() || !rs) return cles;
        try {
            dao::TableDefs tables = db.tableDefs();
            if (!tables.contains(table)) return cles;
            const dao::Indexes index = tables(table).indexes();
            for (int i = 0; i < index.Count(); ++i) {
                const dao::Index ix = index(i);
                if (!ix.Primary()) continue;
                const dao::Fields champs = ix.fields();
                for (int j = 0; j < champs.Count() && cles.size() < kClesMax; ++j) {
                    vb::Variant v;
                    // The result is not tested: a key field the recordset lacks still takes its
                    // place, which keeps the later keys at their positions.
                    rs->Champ(champs(j).Name(), v);
                    cles << v;
                }
                break;
            }
        } catch (const vb::Erreur&) {
        }
        return cles;
    }

    // Three stages in order: a fixed value in test or analysis mode, a value held in the cache,
    // then the owner, who gets the rubric's number followed by the current record's key values
    // when the rubric's table has a source. A control of -1 simply goes without the cache.
    vb::Variant valeurRubrique(int numero, int controle, const std::shared_ptr<script::Source>& connu)
    {
        const Etat& e = etat();
        const RubriqueEdition* r = rubriqueNumero(numero);
        // The owner is not called in these modes. In a test print ValeurElement puts a sample over
        // this value when it formats.
        if (e.Travail.Essai || e.ModeAnalyse) return r && r->type == 'N' ? vb::Variant(0) : vb::Variant();
        // Flag 1 marks an answer stored by this method, which is asked for again each time because
        // the record may have changed. A non-empty value with another flag is given as it is.
        if (CacheValeur* c = cacheControle(controle); c && !c->valeur.isEmpty() && c->drapeau != 1)
            return c->valeur;
        if (!proprietaireTravail()) return {};
        QList<vb::Variant> args { vb::Variant(numero) };
        if (r) {
            const QString table = tableSource(*r);
            std::shared_ptr<script::Source> rs = connu;
            if (!table.isEmpty() && !rs) {
                vb::Variant inutile;
                champSource(table, QString(), inutile, rs);
            }
            if (!table.isEmpty() && rs) args << valeursCle(table, rs);
        }
        const vb::Variant v = demande(ValeurRubrique, args);
        // The slot is looked up again rather than kept from the first test, since the owner's
        // answer may have reloaded the model and its cache.
        if (CacheValeur* c = cacheControle(controle)) {
            c->valeur = v;
            c->drapeau = 1;
        }
        return v;
    }

    // A label's pieces, cut again whenever its text is decoded again.
    QList<PieceLibelle>& piecesLibelle(ModeleCharge& m, int controle, const ControleModele& c)
    {
        TextesControle& t = TextesDe(m, controle);
        const QString& libelle = t.libelle.de(c.libelle);
        // Compares the buffer's address and length, not the letters. This works because piecesDe
        // shares the label's buffer and keeps it alive, so its address cannot be reused for
        // another text. An empty list for a non-empty label counts as not yet cut.
        if (t.piecesDe.constData() == libelle.constData() && t.piecesDe.size() == libelle.size()
            && !(t.pieces.isEmpty() && !libelle.isEmpty()))
            return t.pieces;
        t.pieces.clear();
        t.piecesDe = libelle;
        qsizetype pos = 0;
        while (pos < libelle.size()) {
            PieceLibelle piece;
            const qsizetype ouvre = libelle.indexOf(u'[', pos);
            const qsizetype ferme = ouvre < 0 ? -1 : libelle.indexOf(u']', ouvre + 1);
            // Without a complete pair of brackets the rest is plain text, a lone "[" included.
            // "Total [A.B] F" gives a first piece "Total " with the name "A.B", then " F" without
            // a name.
            if (ferme < 0) {
                piece.texte = libelle.mid(pos);
                t.pieces << piece;
                break;
            }
            piece.texte = libelle.mid(pos, ouvre - pos);
            piece.avecNom = true;
            piece.nom = libelle.mid(ouvre + 1, ferme - ouvre - 1);
            // A name without a source is first a script variable (as ValeurElement finds it).
            QString source, champ;
            DecoupeNomElement(piece.nom, source, champ);
            // The key is trimmed and in upper case for the direct variable lookup. It stays empty
            // for a name with a source, which sends the piece to ValeurElement.
            if (source.isEmpty() && !champ.isEmpty()) piece.cleVariable = champ.trimmed().toUpper();
            t.pieces << piece;
            pos = ferme + 1;
        }
        return t.pieces;
    }

    // A list of markers that is too short gives an empty prefix, so the value is then printed
    // without one.
    QString marqueurNumero(int i)
    {
        const QStringList& m = etat().Marqueurs;
        return i < m.size() ? m[i] : QString();
    }

} // namespace

// Cuts at the first dot, unless the dot ends the name or a space follows it. "CLIENT.NOM" gives
// the source "CLIENT" and the field "NOM"; "Total." and "No. 5" stay whole as the field, with an
// empty source.
void DecoupeNomElement(const QString& nom, QString& source, QString& champ)
{
    const qsizetype point = nom.indexOf(u'.');
    if (point < 0 || point + 1 >= nom.size() || nom.at(point + 1) == u' ') {
        source.clear();
        champ = nom;
    } else {
        source = nom.left(point);
        champ = nom.mid(point + 1);
    }
    // Blanks go first so that the brackets are at the ends, then one bracket is taken from each
    // side: "[T].[F]" gives "T" and "F". Blanks inside the brackets remain.
    for (QString* t : { &source, &champ }) {
        *t = t->trimmed();
        if (t->startsWith(u'[')) t->remove(0, 1);
        if (t->endsWith(u']')) t->chop(1);
    }
}

// Answers the rubric's own number, not its place in the list, which PositionRubrique gives. The
// comparison ignores case and outer blanks; the first of two equal names wins, and -1 means none.
int IndexRubrique(const QString& nom)
{
    const QString cherche = nom.trimmed();
    for (const RubriqueEdition& r : charge().rubriques)
        if (codepage::fromCp1252(r.nom).trimmed().compare(cherche, Qt::CaseInsensitive) == 0) return r.numero;
    return -1;
}

int PositionRubrique(int numero)
{
    const QList<RubriqueEdition>& rs = charge().rubriques;
    for (qsizetype i = 0; i < rs.size(); ++i)
        if (rs[i].numero == numero) return int(i);
    return -1;
}

// The widest value the rubric's declared width allows, so that a test print shows whether it fits.
vb::Variant ValeurEchantillon(const RubriqueEdition& r)
{
    const QString largeur = codepage::fromCp1252(r.largeur).trimmed();
    switch (r.type) {
    case 'I':
        return vb::Variant(QStringLiteral("< IMAGE >"));
    case 'N': {
        const qsizetype point = largeur.indexOf(u'.');
        // The digits before and after the point are held to 15 together, which a Double can carry.
        // "5.2" gives n = 5 and d = 2, so (10^7 - 1) / 10^2 = 99999.99; "4" gives 9999; an
        // unreadable width gives 0.
        const int n = qBound(0, (point < 0 ? largeur : largeur.left(point)).toInt(), 15);
        const int d = point < 0 ? 0 : qBound(0, largeur.mid(point + 1).toInt(), 15 - n);
        return vb::Variant((std::pow(10.0, n + d) - 1) / std::pow(10.0, d));
    }
    case 'D':
        return vb::Variant(vb::CStr(vb::Variant(vb::Date())));
    default:
        // The bounds turn a negative length into an empty text and keep a huge one to 1000
        // letters.
        return vb::Variant(QString(qBound(0, LongueurFormatNum(largeur), 1000), u'X'));
    }
}

vb::Variant ValeurEchantillonChamp(const ControleModele& c)
{
    const QByteArray& format = c.format;
    if ((c.options & OptionStatistiques) != 0 || format.contains('0') || format.contains('#'))
        return vb::Variant(99999.99);
    // A run of "X" as wide as the control, about one per 8 design pixels.
    return vb::Variant(QString(qBound(1, (c.droite - c.gauche) / 8, 60), u'X'));
}

// Works in two ways. With a genre given, the value comes from the control and the name search is
// skipped. With ElementAucun, the name is searched and genre and controle are set for the caller.
// A name with a source tries the field, then a rubric of that name, then the display name, then
// fails; a bare name tries a script variable, then a rubric, and otherwise stands for itself.
// format is also an output: it may be replaced or shortened.
void ValeurElement(const QString& nom, vb::Variant& valeur, int& genre, int& controle, bool formater, QString& format)
{
    Etat& e = etat();
    const ModeleCharge& m = e.Modele;
    const auto controleValide = [&m](int c) { return controleExiste(m, c); };
    valeur = vb::Variant();
    std::shared_ptr<script::Source> rs;
    QString source, champ;
    int numero = -1;
    bool erreurChamp = false; // the source is there, the field is not
    bool nomAvecSource = false;
    if (!nom.isEmpty()) {
        DecoupeNomElement(nom, source, champ);
        if (source.isEmpty() && champ.isEmpty()) return;
    }
    bool versFormat = false;
    if (genre != ElementAucun && controleValide(controle)) {
        const ControleModele& c = m.controles[controle];
        if (genre == ElementRubrique) {
            numero = c.rubrique;
            valeur = valeurRubrique(numero, controle, rs);
        } else if (genre == ElementChamp && e.Travail.Essai) {
            valeur = ValeurEchantillonChamp(c);
        } else if (genre == ElementChamp) {
            valeur = champControle(e, TextesDe(e.Modele, controle), c, &rs);
        }
        versFormat = true;
    } else if (genre != ElementAucun) {
        // A genre with no valid control leaves the value empty but still goes through the format
        // step.
        versFormat = true;
    }
    if (!versFormat) {
        bool chercheRubrique = true;
        if (!source.isEmpty()) {
            genre = ElementChamp;
            nomAvecSource = true;
            vb::Variant v;
            const int code = champSource(source, champ, v, rs);
            // A source with no current record is a final answer: no rubric is searched under that
            // name.
            if (code == 0 || code == 3) {
                valeur = code == 0 ? v : vb::Variant(ValeurSansEnregistrement);
                chercheRubrique = false;
            } else if (code == 1) {
                // No such source, so the dot belonged to the text. "1.5" was cut into "1" and "5";
                // it is put back whole, tried as a rubric and otherwise printed as "1.5".
                champ = nom.trimmed();
                source.clear();
                nomAvecSource = false;
            } else
                erreurChamp = true;
        } else {
            genre = ElementFormule;
            script::Valeur v;
            // A variable that holds a data source has no value of its own to print, so the search
            // goes on with the rubrics.
            if (script::ChercheVariable(champ, v) && !v.source) {
                valeur = v.v;
                chercheRubrique = false;
            }
        }
        if (chercheRubrique) {
            numero = IndexRubrique(champ);
            if (numero < 0) {
                // A field named by its display name, as the user sees it in the lists.
                const int clair = erreurChamp && rs ? rs->PositionNomClair(champ) : -1;
                if (clair >= 0 && rs->ChampA(clair, valeur)) {
                    // read
                } else if (erreurChamp && nomAvecSource) {
                    // Neither a field of that source nor a rubric: said once, and the job stops.
                    core::MsgBoite(QStringLiteral("!#La  valeur \"") + champ
                            + QStringLiteral("\" ne correspond  ni à un champ,@ni à une rubrique de la table \"")
                            + source + u'"',
                        QStringLiteral("Analyse d'une valeur d'un élément"));
                    ArreteImpression();
                    valeur = vb::Variant();
                    return;
                } else {
                    valeur = vb::Variant(champ);
                }
            } else {
                // This can be -1 when no control shows the rubric; the value is then asked for
                // without using the cache.
                controle = controleDeRubrique(numero);
                genre = ElementRubrique;
                valeur = valeurRubrique(numero, controle, rs);
            }
        }
    }
    // The format step.
    if (!formater || (genre != ElementRubrique && genre != ElementChamp)) return;
    if (genre == ElementRubrique && numero < 0 && controleValide(controle)) numero = m.controles[controle].rubrique;
    const RubriqueEdition* r = genre == ElementRubrique ? rubriqueNumero(numero) : nullptr;
    if (e.Travail.Essai && genre == ElementRubrique) {
        // Replaces the neutral value that valeurRubrique gives during a test print.
        if (r) valeur = ValeurEchantillon(*r);
    } else {
        // Only a control converted to euros asks the owner.
        if (controleValide(controle) && !aStatistique(m.controles[controle]) && m.controles[controle].conversionEuro != 0)
            ValeurProprietaire(controle, genre, rs, valeur);
    }
    // The braced codes are told apart only for a format that starts with a brace.
    if (format.startsWith(u'{') && format.compare(QLatin1String("{AUTO}"), Qt::CaseInsensitive) == 0 && e.Travail.Proprietaire) {
        const vb::Variant f = genre == ElementRubrique
            ? demande(FormatRubrique, { vb::Variant(QString()), vb::Variant(numero) })
            : demande(FormatRubrique,
                { vb::Variant(source.isEmpty() && controleValide(controle)
                          ? codepage::fromCp1252(m.controles[controle].source)
                          : source),
                    vb::Variant(champ.isEmpty() && controleValide(controle)
                            ? codepage::fromCp1252(m.controles[controle].champ)
                            : champ) });
        // No answer leaves the format empty, which lets a rubric fall back on its own masks just
        // below.
        format = f.isEmpty() || f.isNull() ? QString() : vb::CStr(f);
    }
    if (r && format.isEmpty())
        format = TronqueDecimalesListe(codepage::fromCp1252(r->masques), codepage::fromCp1252(r->largeur));
    int caractere = 0;
    // A NUL separates the format from a character code in decimal. "0.00", NUL, "65" formats the
    // value with "0.00", then puts the first marker and the letter "A" before the text. The cut
    // must come before FormateValeur, which would otherwise receive the code as part of the
    // format.
    if (const qsizetype nul = format.indexOf(QChar(0)); nul >= 0) {
        caractere = format.mid(nul + 1).toInt();
        format = format.left(nul);
    }
    valeur = FormateValeur(valeur, format);
    const bool code = format.startsWith(u'{');
    // The markers exclude one another, and the character code comes before the image and RTF
    // formats.
    if (caractere != 0)
        valeur = vb::Variant(marqueurNumero(0) + QChar(caractere) + vb::CStr(valeur));
    else if (code && format.compare(QLatin1String("{FICHIER IMAGE}"), Qt::CaseInsensitive) == 0)
        valeur = vb::Variant(marqueurNumero(1) + vb::CStr(valeur));
    else if (code && format.compare(QLatin1String("{RTF}"), Qt::CaseInsensitive) == 0)
        valeur = vb::Variant(marqueurNumero(2) + vb::CStr(valeur));
}

// A field or a rubric comes back before its format and any conversion. The other types go through
// ValeurControle with statistics left aside, so their format is applied.
vb::Variant ValeurControleBrute(int controle)
{
    const ModeleCharge& m = charge();
    if (!controleExiste(m, controle)) return {};
    const ControleModele& c = m.controles[controle];
    if (c.type != ControleChamp && c.type != ControleRubrique) return ValeurControle(controle, true);
    Etat& e = etat();
    if (c.type == ControleChamp && !e.Travail.Essai) return champControle(e, TextesDe(e.Modele, controle), c);
    vb::Variant valeur;
    int genre = c.type == ControleChamp ? ElementChamp : ElementRubrique;
    int ctl = controle;
    QString format;
    ValeurElement(QString(), valeur, genre, ctl, false, format);
    return valeur;
}

vb::Variant ValeurControle(int controle, bool sansStatistique)
{
    return ValeurControle(etat(), controle, sansStatistique);
}

// The order matters: the direct path for plain fields, then statistics, then the control's type.
// An unknown control gives an empty value.
vb::Variant ValeurControle(Etat& e, int controle, bool sansStatistique)
{
    if (!controleExiste(e.Modele, controle)) return {};
    {
        // A plain field: read and shaped at once.
        const ControleModele& c = std::as_const(e.Modele).controles[controle];
        TextesControle& t = TextesDe(e.Modele, controle);
        PlanValeur& plan = planValeur(t, c);
        if (plan.champDirect && !e.Travail.Essai) {
            vb::Variant valeur = champControle(e, t, c);
            const QString& format = t.format.de(c.format);
            // Without a format the value keeps its type, so a number stays a number for the
            // caller.
            if (format.isEmpty()) return valeur;
            if (plan.masqueNombre && valeur.kind() == vb::Kind::Double) return vb::Variant(nombreMasque(plan, valeur, format));
            // Formats that start with an apostrophe are not masks and go through FormateValeur.
            return plan.masque ? vb::Variant(vb::Format(valeur, format)) : FormateValeur(valeur, format);
        }
    }
    // The list is held while the value is worked out (the owner and the formulas called may load
    // another model): the control stays the one read, without a copy of it per value.
    const QList<ControleModele> controles = std::as_const(e.Modele).controles;
    const ControleModele& c = controles[controle];
    const bool essai = e.Travail.Essai;
    // A copy, because ValeurElement may rewrite it; the control's decoded format must stay intact
    // for the next value.
    QString format = TextesDe(e.Modele, controle).format.de(c.format);
    vb::Variant valeur;
    // The test print counts nothing: its statistics show sample values as its fields do (a
    // field or a rubric through its own sample below).
    if (!sansStatistique && aStatistique(c) && essai && c.type != ControleChamp && c.type != ControleRubrique) {
        valeur = ValeurEchantillonChamp(c);
        return format.isEmpty() ? valeur : FormateValeur(valeur, format);
    }
    // When no statistic can be read, the control goes on below and shows its ordinary value.
    if (!sansStatistique && aStatistique(c) && !essai && LitStatistique(controle, valeur)) {
        std::shared_ptr<script::Source> rs;
        // The conversion is applied to the statistic before formatting, since it needs a number
        // rather than text.
        ValeurProprietaire(controle, c.type == ControleRubrique ? ElementRubrique : ElementChamp, rs, valeur);
        return format.isEmpty() ? valeur : FormateValeur(valeur, format);
    }
    switch (c.type) {
    case ControleLibelle: {
        // Each bracketed name is resolved once: a value that holds brackets stays as it is. A
        // name of a script variable gives its value; the others are looked up as elements.
        QList<PieceLibelle>& pieces = piecesLibelle(e.Modele, controle, c);
        QString resultat;
        for (PieceLibelle& piece : pieces) {
            resultat += piece.texte;
            if (!piece.avecNom) continue;
            const script::Valeur* variable
                = piece.cleVariable.isEmpty() ? nullptr : piece.lecteur.variable(e.Script, piece.cleVariable);
            vb::Variant v;
            if (variable && !variable->source) {
                v = variable->v;
            } else {
                int genre = ElementAucun;
                int ctl = -1;
                // Each name starts with an empty format, so a rubric in a label takes its own
                // masks. The label's format applies later, to the whole joined text.
                QString f;
                ValeurElement(piece.nom, v, genre, ctl, true, f);
            }
            // Null and empty values add nothing, which leaves the surrounding text in place.
            resultat += v.isNull() || v.isEmpty() ? QString() : vb::CStr(v);
        }
        valeur = vb::Variant(resultat);
        break;
    }
    case ControleFormule: {
        valeur = script::EvalueScript(codepage::fromCp1252(c.source), true);
        // A formula in error stops the whole job and gives an empty value, without reaching the
        // format below.
        if (script::etatScript().ErreurNumero != 0) {
            ArreteImpression();
            return {};
        }
        break;
    }
    default:
        if (c.type > 200) {
            int genre = c.type == ControleChamp ? ElementChamp : ElementRubrique;
            int ctl = controle;
            ValeurElement(QString(), valeur, genre, ctl, true, format);
            // Returned at once because ValeurElement has already applied the format; the common
            // step at the end would apply it twice.
            return valeur;
        }
        return {};
    }
    if (!format.isEmpty()) valeur = FormateValeur(valeur, format);
    return valeur;
}

// Converts the value of a control marked for euro conversion, in place. A rate set on the job is
// applied here and the owner is not asked; with no rate, the owner decides. A control without the
// mark is left alone.
void ValeurProprietaire(int controle, int genre, std::shared_ptr<script::Source>& source, vb::Variant& valeur)
{
    const Etat& e = etat();
    if (!controleExiste(e.Modele, controle)) return;
    const ControleModele& c = e.Modele.controles[controle];
    if (c.conversionEuro == 0) return;
    const TravailImpression& t = e.Travail;
    if (t.Cours != 0) {
        if (valeur.isNull() || valeur.isEmpty()) return;
        try {
            const double v = vb::CDbl(valeur);
            // With a rate of 4, a value of 100 becomes 25 when the rate divides and 400 when it
            // multiplies. A value that is not a number raises the error caught below and stays as
            // it was.
            valeur = vb::Variant(t.CoursDiviseur ? v / t.Cours : v * t.Cours);
        } catch (const vb::Erreur&) {
        }
        return;
    }
    vb::Variant reponse;
    if (genre == ElementRubrique)
        reponse = demande(ValeurCalculee, { vb::Variant(c.rubrique), valeur });
    else {
        // The recordset is the engine's: the owner gets the field's name and the value read (the
        // statistic's for a control that counts one), which it may convert.
        QList<vb::Variant> args { vb::Variant(), vb::Variant(codepage::fromCp1252(c.champ)), valeur };
        reponse = demande(ValeurDeControle, args);
        (void)source;
    }
    // An empty, Null or blank answer means the owner did not convert, and the value read stays. A
    // zero is a real answer and replaces it.
    if (!reponse.isEmpty() && !reponse.isNull() && !(reponse.isString() && vb::CStr(reponse).isEmpty()))
        valeur = reponse;
}

// The amount in the other currency at today's date: a folder kept in francs gives euros, and one
// in any other currency gives francs. An empty result means nothing could be converted.
vb::Variant MontantConverti(const vb::Variant& valeur)
{
    // Text is refused even when it holds digits, so a formatted amount is not converted by
    // mistake.
    if (valeur.isNull() || valeur.isEmpty() || valeur.isString()) return {};
    double montant = 0;
    try {
        montant = vb::CDbl(valeur);
    } catch (const vb::Erreur&) {
        return {};
    }
    const QString source = core::dossier().MonnaieDossier;
    const QString cible = source == core::CodeFranc ? core::CodeEuro : core::CodeFranc;
    return vb::Variant(core::ConvertitMontant(montant, vb::Variant(vb::Date()), source, cible));
}

// Writes the value into the cache of each control showing the rubric, or just those whose
// parametre equals sousIndex when it is not -1. The flag decides whether it lasts: valeurRubrique
// uses a non-empty value with a flag other than 1, and asks the owner again for an empty value or
// for flag 1.
void ForceValeurRubrique(int numero, const vb::Variant& valeur, int sousIndex, int drapeau)
{
    const QList<ControleModele>& controles = charge().controles;
    for (qsizetype i = 0; i < controles.size(); ++i) {
        const ControleModele& c = controles[i];
        if (c.type != ControleRubrique || c.rubrique != numero) continue;
        if (sousIndex != -1 && c.parametre != sousIndex) continue;
        if (CacheValeur* cv = cacheControle(int(i))) {
            cv->valeur = valeur;
            cv->drapeau = drapeau;
        }
    }
}

// Builds new entries, one per control, so forced values are lost as well as stored answers. Values
// to be forced must therefore be set after this call.
void VideCacheValeurs()
{
    ModeleCharge& m = modeleModifiable();
    m.cache = QList<CacheValeur>(m.controles.size());
}

} // namespace print
