# bash completion for quorvine: options, genres (*.GEN) and characters (*.SAV, *.TPL).

_quorvine_genres() {
  local dir dirs=(. ..)
  if [[ -n $QUORVINE_DIR ]]; then dirs+=("$QUORVINE_DIR"); else dirs+=(@QUORVINE_DATA_DIR@); fi
  for dir in "${dirs[@]}"; do
    compgen -G "$dir/*.[Gg][Ee][Nn]"
  done | sed -e 's|.*/||' -e 's|\.[Gg][Ee][Nn]$||' | sort -u
}

_quorvine_characters() {
  compgen -G "*.[SsTt][AaPp][VvLl]" | sed -e 's|\.[^.]*$||' | sort -u
}

_quorvine() {
  local current=${COMP_WORDS[COMP_CWORD]} previous=${COMP_WORDS[COMP_CWORD-1]}
  local command=${COMP_WORDS[1]} options=""
  local IFS=$'\n'
  case $command in
    --sheet) options="--web --text -o" ;;
    --check) options="--budget --disadvantage-limit --quirk-limit" ;;
  esac
  case $previous in
    -o) COMPREPLY=($(compgen -f -- "$current") -); return ;;
    --budget | --disadvantage-limit | --quirk-limit) COMPREPLY=(); return ;;
  esac
  if ((COMP_CWORD == 1)); then
    if [[ $current == -* ]]; then
      COMPREPLY=($(compgen -W $'--sheet\n--diff\n--check\n--explain\n--help\n--version' -- "$current"))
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
  local position=$COMP_CWORD
  [[ $command == --* ]] && ((position--))
  if ((position == 1)); then
    COMPREPLY=($(compgen -W "$(_quorvine_genres)" -- "$current"))
  elif [[ $command != --explain && $command != --help && $command != --version ]]; then
    COMPREPLY=($(compgen -W "$(_quorvine_characters)" -- "$current"))
  fi
}
complete -F _quorvine quorvine
