#!/usr/bin/env bash
# Compares the benchmarks' ratios of two commits in the same run: each commit's tree is taken out
# of git into a folder of its own, built in Release with the benchmarks only, then every benchmark
# runs once per round for the old commit and once for the new one, one after the other, so that
# both meet the same machine. Prints each measure's ratio (layer / baseline) for both commits, the
# change and whether it stays within the allowed regression.
#
#   bench/compare.sh [-a old-commit] [-n new-commit] [-r rounds] [-j jobs] [-d folder] [-t pct] [-b]
#                    [benchmark...]
#
# Defaults: bench_dao, bench_lists, bench_server and bench_entry (the voucher save); old 63aca9e
# (main just before the session layer and the state owner were begun), new HEAD; 3 rounds (the
# median ratio of each commit is kept), 3 build jobs, the folder build-compare/ beside the
# sources, 5 % allowed; -b builds both and stops there. A benchmark program's own arguments come
# from VZ_BENCH_ARGS_<program>: VZ_BENCH_ARGS_bench_dao="200000".
set -euo pipefail

racine="$(cd "$(dirname "$0")/.." && pwd)"
ancien=63aca9e
nouveau=HEAD
tours=3
travaux=3
dossier="$racine/build-compare"
tolerance=5
construire_seulement=0
benchmarks=(bench_dao bench_lists bench_server bench_entry)

while getopts "a:n:r:j:d:t:bh" opt; do
    case "$opt" in
    a) ancien="$OPTARG" ;;
    n) nouveau="$OPTARG" ;;
    r) tours="$OPTARG" ;;
    j) travaux="$OPTARG" ;;
    d) dossier="$OPTARG" ;;
    t) tolerance="$OPTARG" ;;
    b) construire_seulement=1 ;;
    *)
        sed -n '2,15p' "$0"
        exit 2
        ;;
    esac
done
shift $((OPTIND - 1))
[[ $# -gt 0 ]] && benchmarks=("$@")

cd "$racine"
sha_ancien="$(git rev-parse --verify "$ancien^{commit}")"
sha_nouveau="$(git rev-parse --verify "$nouveau^{commit}")"
mkdir -p "$dossier"

# Takes a commit's tree out into <folder>/<side>/src (again only when the commit changed) and
# builds the benchmarks in <folder>/<side>/build.
construit() {
    local cote="$1" sha="$2"
    local src="$dossier/$cote/src" bin="$dossier/$cote/build"
    if [[ "$(cat "$dossier/$cote/commit" 2>/dev/null)" != "$sha" ]]; then
        # Files that did not change keep their dates: the build folder redoes only what changed.
        local neuf="$dossier/$cote/neuf"
        rm -rf "$neuf"
        mkdir -p "$neuf" "$src"
        git archive "$sha" | tar -x -C "$neuf"
        (cd "$neuf" && find . -type f -print0) | while IFS= read -r -d '' f; do
            if ! cmp -s "$neuf/$f" "$src/$f"; then
                mkdir -p "$(dirname "$src/$f")"
                cp "$neuf/$f" "$src/$f"
            fi
        done
        (cd "$src" && find . -type f -print0) | while IFS= read -r -d '' f; do
            [[ -e "$neuf/$f" ]] || rm -f "$src/$f"
        done
        rm -rf "$neuf"
        echo "$sha" >"$dossier/$cote/commit"
    fi
    echo "== $cote: $(git log -1 --format='%h %s' "$sha" | cut -c1-100)" >&2
    cmake -S "$src" -B "$bin" -G Ninja -DCMAKE_BUILD_TYPE=Release -DVZ_BUILD_TESTS=OFF -DVZ_BUILD_BENCH=ON >/dev/null
    # The compiler cache finds the same sources under another folder.
    CCACHE_BASEDIR="$src" cmake --build "$bin" -j "$travaux" --target "${benchmarks[@]}" >&2
}

construit ancien "$sha_ancien"
construit nouveau "$sha_nouveau"
[[ "$construire_seulement" == 1 ]] && exit 0

resultats="$dossier/resultats"
rm -rf "$resultats"
mkdir -p "$resultats"
programme() { find "$dossier/$1/build/bench" -type f -name "$2" -perm -u+x | head -n 1; }
for ((t = 1; t <= tours; t++)); do
    for b in "${benchmarks[@]}"; do
        variable="VZ_BENCH_ARGS_$b"
        read -r -a arguments <<<"${!variable:-}"
        for cote in ancien nouveau; do
            exe="$(programme "$cote" "$b")"
            if [[ -z "$exe" ]]; then
                echo "$b: not built for $cote" >&2
                continue
            fi
            echo "-- round $t, $b, $cote" >&2
            (cd "$(dirname "$exe")" && QT_QPA_PLATFORM=offscreen "$exe" "${arguments[@]}") \
                >"$resultats/$b.$cote.$t.txt" 2>"$resultats/$b.$cote.$t.err" || echo "$b ($cote) failed" >&2
        done
    done
done

python3 - "$resultats" "$tolerance" "$(git log -1 --format=%h "$sha_ancien")" "$(git log -1 --format=%h "$sha_nouveau")" \
    "${benchmarks[@]}" <<'EOF'
import glob, os, re, statistics, sys

resultats, tolerance, ancien, nouveau = sys.argv[1], float(sys.argv[2]), sys.argv[3], sys.argv[4]
benchmarks = sys.argv[5:]
# A measure's line: its name, then its two times and "rapport <ratio>".
mesure = re.compile(r"^(.*?)\s+(?:couche|EcritPiece|objet|grille|à \d+)\s.*\brapport\s+([0-9.]+)")

def rapports(fichier):
    r = {}
    with open(fichier, encoding="utf-8", errors="replace") as f:
        for ligne in f:
            m = mesure.match(ligne.rstrip("\n"))
            if m:
                r[m.group(1).strip()] = float(m.group(2))
    return r

print(f"{'benchmark / measure':<62} {ancien:>9} {nouveau:>9} {'change':>8}")
regressions = 0
for b in benchmarks:
    valeurs = {"ancien": {}, "nouveau": {}}
    ordre = []
    for cote in valeurs:
        for fichier in sorted(glob.glob(os.path.join(resultats, f"{b}.{cote}.*.txt"))):
            for nom, rapport in rapports(fichier).items():
                valeurs[cote].setdefault(nom, []).append(rapport)
                if nom not in ordre:
                    ordre.append(nom)
    for nom in ordre:
        a, n = valeurs["ancien"].get(nom), valeurs["nouveau"].get(nom)
        ta = f"{statistics.median(a):9.2f}" if a else f"{'-':>9}"
        tn = f"{statistics.median(n):9.2f}" if n else f"{'-':>9}"
        if a and n and statistics.median(a) > 0:
            ecart = (statistics.median(n) / statistics.median(a) - 1) * 100
            verdict = "" if ecart <= tolerance else "  REGRESSION"
            regressions += ecart > tolerance
            change = f"{ecart:+7.1f}%"
        else:
            change, verdict = f"{'':>8}", ""
        print(f"{(b + ': ' + nom)[:62]:<62} {ta} {tn} {change}{verdict}")
print(f"(ratio = layer / baseline, lower is better; median of each commit's rounds; "
      f"{regressions} above +{tolerance:g} %)")
EOF
