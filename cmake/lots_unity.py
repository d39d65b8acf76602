#!/usr/bin/env python3
"""Puts the sources of one target into unity batches (cmake/VurezoBuild.cmake, vz_unity).

    lots_unity.py <racine> <cache> <taille> <source.cpp>...

Prints one line per source, "<batch number>|<source>", in the order given. A batch holds at most
<taille> files and never two files one of which defines a file-local name that the other writes:
what an anonymous namespace or `static` holds at namespace scope, a const or constexpr variable,
a class, enum, alias or template defined in the file, a macro left defined. In the batch's
translation unit such a name would meet the other file's, or hide the one the other file meant
(a name of an enclosing namespace); those files go to different batches instead. Files are
taken in order, each into the first batch where it fits, so that adding a file moves few others.

The scan is lexical: comments, strings and preprocessor lines are skipped, braces are counted.
It may see a name that is not local (a file then waits for another batch, which costs nothing
but batch size); it reads every declaration at namespace scope, so a local name is not missed.
"""
import json
import os
import re
import sys

_COMMENTAIRE_LIGNE = re.compile(r'//[^\n]*')
_COMMENTAIRE_BLOC = re.compile(r'/\*.*?\*/', re.S)
_CHAINE_BRUTE = re.compile(r'R"([^()\\ ]{0,16})\((.*?)\)\1"', re.S)
_CHAINE = re.compile(r'"(\\.|[^"\\\n])*"')
_CARACTERE = re.compile(r"'(\\.|[^'\\\n])*'")
_DEFINE = re.compile(r'^\s*#\s*define\s+(\w+)', re.M)
_UNDEF = re.compile(r'^\s*#\s*undef\s+(\w+)', re.M)


def _nettoie(texte):
    texte = _CHAINE_BRUTE.sub('""', texte)
    texte = _COMMENTAIRE_BLOC.sub(' ', texte)
    texte = _COMMENTAIRE_LIGNE.sub('', texte)
    texte = _CHAINE.sub('""', texte)
    return _CARACTERE.sub("''", texte)


_TYPE = re.compile(r'^(?:template\s*<.*>\s*)?(?:struct|class|union|enum(?:\s+class|\s+struct)?)\s+(?:\[\[[^\]]*\]\]\s*)?(\w+)')
_ALIAS = re.compile(r'^(?:template\s*<.*>\s*)?using\s+(\w+)\s*=')
_TYPEDEF = re.compile(r'^typedef\b.*?(\w+)\s*(?:\[[^\]]*\])?$')
_FONCTION = re.compile(r'([~\w:]+)\s*(?:<[^()]*>)?\s*\(')
_VARIABLE = re.compile(r'([\w:]+)\s*(?:\[[^\]]*\])*\s*(?:=|\{|$)')
_LOCAL = re.compile(r'^(?:\[\[\w+\]\]\s*)*(?:template\s*<.*?>\s*)?(?:(?:inline|static|constexpr|const|constinit|thread_local)\b\s*)+')


_MOTS_CLES = frozenset('''alignas alignof asm auto bool break case catch char char8_t char16_t char32_t class
    const consteval constexpr constinit const_cast continue co_await co_return co_yield decltype default
    delete do double dynamic_cast else enum explicit export extern false float for friend goto if inline
    int long mutable namespace new noexcept nullptr operator private protected public register
    reinterpret_cast requires return short signed sizeof static static_assert static_cast struct switch
    template this thread_local throw true try typedef typeid typename union unsigned using virtual void
    volatile wchar_t while'''.split())


def _nom_declare(instruction, dans_anonyme):
    """The name an instruction at namespace scope defines, when that name is local to the file."""
    nom = _nom_declare_brut(instruction, dans_anonyme)
    # A keyword is never a name: the lexical reading took one for it (`static_cast<int>(...)`).
    return None if nom in _MOTS_CLES else nom


def _nom_declare_brut(instruction, dans_anonyme):
    s = ' '.join(instruction.split())
    if not s or s.startswith(('using namespace', 'namespace', 'extern', 'friend', 'static_assert')):
        return None
    m = _TYPE.match(s)
    if m:
        return m.group(1)
    m = _ALIAS.match(s)
    if m:
        return m.group(1)
    m = _TYPEDEF.match(s)
    if m:
        return m.group(1)
    if s.startswith('using '):
        return None
    local = dans_anonyme or _LOCAL.match(s) or s.startswith('template')
    if not local:
        return None
    if re.match(r'^enum\b', s):  # an unnamed enumeration: its values are read at its end
        return None
    egal = s.find('=')
    # The first call-like name that is not a keyword: `std::function<void()>& crochet()` names
    # `crochet`, not `void`.
    m = next((f for f in _FONCTION.finditer(s) if f.group(1) not in _MOTS_CLES), None)
    if m and (egal < 0 or m.start() < egal):
        nom = m.group(1)
    else:
        m = _VARIABLE.search(s if egal < 0 else s[:egal + 1])
        if not m:
            return None
        nom = m.group(1)
    if '::' in nom:  # a member or a name of another namespace, defined here
        return None
    if re.fullmatch(r'[A-Z][A-Z0-9_]+', nom):  # a macro's use: TEST_F(...), INSTANTIATE_TEST_SUITE_P(...)
        return None
    if nom == 'PrintTo' or nom.startswith('operator'):  # overloads on the file's own types
        return None
    return nom


class Lecture:
    """What one file declares at namespace scope, read once."""

    def __init__(self, chemin, tout=False):
        with open(chemin, encoding='utf-8', errors='replace') as f:
            brut = f.read()
        texte = _nettoie(brut)
        # What a member access names (`x.texte`, `p->texte()`) is looked up in the object's class
        # alone, where no name of another file's namespace can meet it.
        self.identifiants = set(_IDENTIFIANT.findall(_MEMBRE.sub(' ', texte)))
        self.locaux = set(_DEFINE.findall(brut)) - set(_UNDEF.findall(brut))
        self.usings = set()        # last component of each `using namespace` at namespace scope
        self.par_espace = {}       # with tout: namespace (last component) -> names declared in it
        pile = []  # one entry per open brace: ('ns', name), ('anonyme', None) or ('autre', start)
        instruction = []
        i, n = 0, len(texte)

        def note(s, dans_anonyme):
            s2 = ' '.join(s.split())
            m = re.match(r'^using namespace\s+([\w:]+)$', s2)
            if m:
                self.usings.add(m.group(1).split('::')[-1])
                return
            # `using a::b;` and `namespace c = a::b;` name b and c for the files after this one.
            m = re.match(r'^using\s+(?:typename\s+)?[\w:]*::(\w+)$', s2) or re.match(r'^namespace\s+(\w+)\s*=', s2)
            if m:
                self.locaux.add(m.group(1))
                return
            nom = _nom_declare(s, dans_anonyme)
            if nom:
                self.locaux.add(nom)
            if tout:
                nom = _nom_declare(s, True)
                espaces = [e for g, e in pile if g == 'ns']
                if nom and espaces:
                    self.par_espace.setdefault(espaces[-1], set()).add(nom)

        while i < n:
            c = texte[i]
            if c == '#' and texte[texte.rfind('\n', 0, i) + 1:i].strip() == '':
                # A preprocessor line, continued by backslashes.
                j = i
                while True:
                    j = texte.find('\n', j)
                    if j < 0 or texte[j - 1] != '\\':
                        break
                    j += 1
                i = n if j < 0 else j
                continue
            portee_ns = all(g != 'autre' for g, _ in pile)
            if c == '{':
                s = ''.join(instruction).strip()
                m = re.search(r'(?:^|[\s;}])(?:inline\s+)?namespace\s+([\w:]+)\s*$', s)
                if re.search(r'(^|[\s;}])(inline\s+)?namespace\s*$', s):
                    pile.append(('anonyme', None))
                elif m:
                    pile.append(('ns', m.group(1).split('::')[-1]))
                elif re.search(r'extern\s*""\s*$', s):
                    pile.append(('ns', None))
                else:
                    if portee_ns:
                        note(s, any(g == 'anonyme' for g, _ in pile))
                    # An unscoped enum's values belong to the enclosing namespace.
                    # (kept as the opposite of where its body starts, to read them at its end)
                    enum = portee_ns and re.match(r'^(?:typedef\s+)?enum\b(?!\s+(?:class|struct)\b)', ' '.join(s.split()))
                    pile.append(('autre', -(i + 1) if enum else None))
                instruction = []
            elif c == '}':
                if pile:
                    g, debut = pile.pop()
                    if g == 'autre' and debut is not None and debut < 0:
                        for valeur in re.findall(r'(?:^|,)\s*([A-Za-z_]\w*)', texte[-debut:i]):
                            note(('static ' if any(g2 == 'anonyme' for g2, _ in pile) else 'const ') + valeur + ';', False)
                instruction = []
            elif c == ';':
                if portee_ns:
                    note(''.join(instruction), any(g == 'anonyme' for g, _ in pile))
                instruction = []
            elif portee_ns:
                instruction.append(c)
            i += 1


_MEMBRE = re.compile(r'(?:\.|->)\s*(?:template\s+)?[A-Za-z_]\w*')


def noms_locaux(chemin):
    return Lecture(chemin).locaux


_IDENTIFIANT = re.compile(r'[A-Za-z_]\w*')
# Changes whenever the reading of a header changes what it finds, so that the cache is not reused.
_VERSION_LECTURE = 2


def noms_des_espaces(racine, cache):
    """Names declared in each namespace (by its last component) by the headers under racine.
    Each header's reading is kept in the file cache, by modification time, for the next call; a
    cache written by another version of this reading is read again."""
    try:
        with open(cache, encoding='utf-8') as f:
            lus = json.load(f)
    except (OSError, ValueError):
        lus = {}
    if lus.pop('version', None) != _VERSION_LECTURE:
        lus = {}
    nouveaux = {}
    espaces = {}
    for dossier, sous, fichiers in os.walk(racine):
        sous[:] = [d for d in sous if not d.startswith(('.', 'build'))]
        for f in fichiers:
            if f.endswith('.h'):
                chemin = os.path.join(dossier, f)
                date = os.stat(chemin).st_mtime_ns
                lu = lus.get(chemin)
                if not lu or lu[0] != date:
                    lu = [date, {e: sorted(n) for e, n in Lecture(chemin, tout=True).par_espace.items()}]
                nouveaux[chemin] = lu
                for e, noms in lu[1].items():
                    espaces.setdefault(e, set()).update(noms)
    if nouveaux != lus:
        with open(cache + '.tmp', 'w', encoding='utf-8') as f:
            json.dump(dict(nouveaux, version=_VERSION_LECTURE), f)
        os.replace(cache + '.tmp', cache)
    return espaces


def main():
    racine, cache = sys.argv[1], sys.argv[2]
    taille = max(1, int(sys.argv[3]))
    sources = sys.argv[4:]
    lectures = {source: Lecture(source) for source in sources}
    espaces = noms_des_espaces(racine, cache) if any(l.usings for l in lectures.values()) else {}

    def visibles(a, b):
        """What a's `using namespace` shows to b beyond b's own."""
        noms = set()
        for x in lectures[a].usings - lectures[b].usings:
            noms |= espaces.get(x, set())
        return noms

    def se_heurtent(a, b):
        la, lb = lectures[a], lectures[b]
        return bool(la.locaux & (lb.identifiants | lb.locaux) or lb.locaux & la.identifiants
                    or visibles(a, b) & lb.identifiants or visibles(b, a) & la.identifiants)

    # A file joins the first batch with room where it meets no file: none of its local names is
    # written in another, and none of the names its `using namespace` shows is written in another
    # (a local name or a shown one would meet, or hide, the name the other file meant).
    lots = []
    for source in sources:
        for numero, fichiers in enumerate(lots):
            if len(fichiers) < taille and not any(se_heurtent(source, f) for f in fichiers):
                fichiers.append(source)
                break
        else:
            numero = len(lots)
            lots.append([source])
        print(f'{numero}|{source}')


if __name__ == '__main__':
    main()
