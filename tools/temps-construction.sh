#!/usr/bin/env bash
# Cold build time of two commits on the same machine, one after the other:
#   tools/temps-construction.sh BASE [HEAD]
# Each commit is exported into a temporary folder and configured as ./test does (RelWithDebInfo,
# tests on), then built from nothing with the compiler cache off and no cache launcher, pinned
# to two processors with two jobs. Prints, for each, the wall time, the number of translation
# units, the precompiled headers and their size, the time summed over compilations and over
# links, the processor time (user + system, summed over every process of the build), then the
# ratios HEAD / BASE of the wall time and of the processor time. On a machine shared with others
# the processor time is the steady measure; the wall time on two processors is about half of it
# plus the part that cannot run in parallel (the last links).
#
# Environment: VZ_COEURS (processors for taskset, default "0,1"), VZ_TACHES (jobs, default 2),
# VZ_PARALLELE=1 (build both at once, HEAD on the processors VZ_COEURS_HEAD, default "2,3"),
# VZ_TEMP (where the folders go, default a new folder under /tmp; kept with the build logs),
# VZ_SEULEMENT=base|head (build one side only, to measure a side in its own run).
set -euo pipefail

racine="$(cd "$(dirname "$0")/.." && pwd)"
base="${1:?usage: tools/temps-construction.sh BASE [HEAD]}"
tete="${2:-HEAD}"
coeurs="${VZ_COEURS:-0,1}"
taches="${VZ_TACHES:-2}"
temp="${VZ_TEMP:-$(mktemp -d /tmp/temps-construction.XXXXXX)}"
mkdir -p "$temp"

command -v taskset >/dev/null || { echo "taskset manquant (util-linux)" >&2; exit 1; }

# construit <nom> <commit> [processors]: writes the wall seconds in $temp/<nom>.temps and the
# processor seconds (user + system of ninja and everything it ran) in $temp/<nom>.cpu
construit() {
  local nom="$1" commit="$2" coeurs="${3:-$coeurs}"
  local src="$temp/$nom/src" bld="$temp/$nom/build"
  rm -rf "$temp/$nom"
  mkdir -p "$src"
  git -C "$racine" archive "$commit" | tar -x -C "$src"
  # VZ_CCACHE=OFF: the cache program is taken as absent, so no compiler launcher is set.
  CCACHE_DISABLE=1 cmake -S "$src" -B "$bld" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DVZ_BUILD_TESTS=ON -DVZ_CCACHE=OFF >"$temp/$nom.configure.log"
  if grep -q -- "ccache" "$bld/build.ninja"; then
    echo "$nom : le cache du compilateur est encore dans build.ninja" >&2
    exit 1
  fi
  # bash's time reports the user and system time of the children waited for: ninja and all it ran.
  local TIMEFORMAT='%R %U %S' mesure
  mesure=$( { time CCACHE_DISABLE=1 taskset -c "$coeurs" ninja -C "$bld" -j "$taches" \
              >"$temp/$nom.build.log" 2>&1; } 2>&1 ) \
    || { echo "$nom : la construction a échoué, voir $temp/$nom.build.log" >&2; exit 1; }
  read -r mur utilisateur systeme <<<"$mesure"
  echo "$mur" >"$temp/$nom.temps"
  echo "$utilisateur + $systeme" | bc >"$temp/$nom.cpu"
}

# rapport <extension> <libellé>
rapport() {
  printf 'Rapport head / base, %s : %.2f\n' "$2" \
    "$(echo "$(cat "$temp/head.$1") / $(cat "$temp/base.$1")" | bc -l)"
}

# resume <nom> <commit>
resume() {
  local nom="$1" commit="$2" bld="$temp/$1/build"
  local secondes unites
  secondes=$(cat "$temp/$nom.temps")
  unites=$(grep -c '"file"' "$bld/compile_commands.json")
  echo "== $nom ($(git -C "$racine" rev-parse --short "$commit"))"
  printf '   temps            %8.0f s (%.1f min)\n' "$secondes" "$(echo "$secondes / 60" | bc -l)"
  local cpu
  cpu=$(cat "$temp/$nom.cpu")
  printf '   temps processeur %8.0f s (%.1f min, utilisateur + système)\n' "$cpu" "$(echo "$cpu / 60" | bc -l)"
  echo "   unités compilées $unites"
  local n=0 total=0 t
  while IFS= read -r f; do
    t=$(stat -c %s "$f"); n=$((n + 1)); total=$((total + t))
    printf '   en-tête précompilé %6.1f Mo  %s\n' "$(echo "$t / 1048576" | bc -l)" "${f#"$bld"/}"
  done < <(find "$bld" \( -name '*.gch' -o -name '*.pch' \) | sort)
  printf '   en-têtes précompilés %d, %.0f Mo en tout\n' "$n" "$(echo "$total / 1048576" | bc -l)"
  # Time summed per kind of step, from ninja's own log (start and end in ms).
  awk 'NR > 1 { d = $2 - $1
         if ($4 ~ /\.(gch|pch)$/) pch += d; else if ($4 ~ /\.o$/) obj += d; else if ($4 ~ /(\.a|\.so[.0-9]*|\/[^.\/]+)$/) lnk += d; else autre += d }
       END { printf "   somme compilation %6.0f s, précompilation %4.0f s, édition de liens et archives %5.0f s, autres %4.0f s\n", obj/1000, pch/1000, lnk/1000, autre/1000 }' \
    "$bld/.ninja_log"
  printf '   taille du dossier de construction %s\n' "$(du -sh "$bld" | cut -f1)"
}

echo "Dossier : $temp ; processeurs $coeurs, $taches tâches"
case "${VZ_SEULEMENT:-}" in
  base) construit base "$base"; resume base "$base"; exit 0 ;;
  head) construit head "$tete"; resume head "$tete"
        # A base measured earlier in the same folder gives the ratio.
        if [ -f "$temp/base.temps" ]; then rapport temps "temps mur"; rapport cpu "temps processeur"; fi
        exit 0 ;;
esac
if [ "${VZ_PARALLELE:-}" = 1 ]; then
  construit base "$base" & pid_base=$!
  construit head "$tete" "${VZ_COEURS_HEAD:-2,3}" & pid_head=$!
  wait "$pid_base" && wait "$pid_head"
else
  construit base "$base"
  construit head "$tete"
fi
resume base "$base"
resume head "$tete"
rapport temps "temps mur"
rapport cpu "temps processeur"
