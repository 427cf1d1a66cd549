# bash completion for quorvine: options, genres (*.GEN) and characters (*.SAV, *.TPL).

_quorvine_genres() {
  local dir dirs=(. ..)
  if [[ -n $QUORVINE_DIR ]]; then dirs+=("$QUORVINE_DIR"); else dirs+=(@QUORVINE_DATA_DIR@); fi
  for dir in "${dirs[@]}"; do
    compgen -G "$dir/*.[Gg][Ee][Nn]"
  done | sed -e 's|.*/||' -e 's|\.[Gg][Ee][Nn]$||' | sort -u
}

# The genre name (second line) of the genre file GENRE.GEN, found as the program finds it
# (exact name first, then ignoring case); nothing when there is none.
_quorvine_genre_name() {
  local dir file dirs=(. ..) exact file_genre
  if [[ -n $QUORVINE_DIR ]]; then dirs+=("$QUORVINE_DIR"); else dirs+=(@QUORVINE_DATA_DIR@); fi
  for exact in true false; do
    for dir in "${dirs[@]}"; do
      for file in "$dir"/*.[Gg][Ee][Nn]; do
        [[ -f $file ]] || continue
        file_genre=${file##*/}
        file_genre=${file_genre%.*}
        if [[ $file_genre == "$1" ]] || { ! $exact && [[ ${file_genre,,} == "${1,,}" ]]; }; then
          sed -n -e '2{s/\r$//' -e 'p' -e 'q}' "$file"
          return
        fi
      done
    done
  done
}

# The characters whose save file or template names the genre GENRE on its genre line; all of
# them when the genre, or the genre line of a file, cannot be told.
_quorvine_characters() {
  local file stored genre_name=""
  [[ -n $1 ]] && genre_name=$(_quorvine_genre_name "$1")
  for file in *.[SsTt][AaPp][VvLl]; do
    [[ -f $file ]] || continue
    if [[ -n $genre_name ]]; then
      stored=$(sed -n -e '2{s/\r$//' -e 'p' -e 'q}' "$file" 2>/dev/null)
      [[ -n $stored && $stored != "$genre_name" ]] && continue
    fi
    printf '%s\n' "${file%.*}"
  done | sort -u
}

_quorvine() {
  local current=${COMP_WORDS[COMP_CWORD]} previous=${COMP_WORDS[COMP_CWORD-1]}
  local first=1 options=""
  local IFS=$'\n'
  # --mono may stand before the genre and character of the full screen.
  [[ ${COMP_WORDS[1]} == --mono ]] && ((COMP_CWORD > 1)) && first=2
  local command=${COMP_WORDS[first]}
  case $command in
    --sheet) options="--web --text -o" ;;
    --json) options="-o" ;;
    --roster) options="--text -o" ;;
    --check) options="--budget --disadvantage-limit --quirk-limit" ;;
  esac
  case $previous in
    -o)
      COMPREPLY=($(compgen -f -- "$current"))
      # "-", standard output, only where it fits what is typed.
      [[ - == "$current"* ]] && COMPREPLY+=(-)
      return
      ;;
    --budget | --disadvantage-limit | --quirk-limit) COMPREPLY=(); return ;;
  esac
  if ((COMP_CWORD == first)); then
    if [[ $current == -* ]]; then
      local tools="--sheet --diff --check --explain --json --roster --help --version --mono"
      ((first == 1)) && COMPREPLY=($(compgen -W "${tools// /$'\n'}" -- "$current"))
    else
      COMPREPLY=($(compgen -W "$(_quorvine_genres)" -- "$current"))
    fi
    return
  fi
  if [[ $current == -* && -n $options ]]; then
    COMPREPLY=($(compgen -W "${options// /$'\n'}" -- "$current"))
    return
  fi
  # The first word after the tool (or the first word of all) is the genre.
  local genre_word=$first
  [[ $command == --* ]] && ((genre_word++))
  if ((COMP_CWORD == genre_word)); then
    COMPREPLY=($(compgen -W "$(_quorvine_genres)" -- "$current"))
  elif [[ $command != --explain && $command != --help && $command != --version ]]; then
    COMPREPLY=($(compgen -W "$(_quorvine_characters "${COMP_WORDS[genre_word]}")" -- "$current"))
  fi
}
complete -F _quorvine quorvine
