# Sourced by scripts/db.sh and scripts/load-cep.sh: the server their commands
# reach and the account they reach it with, named by what comes first on the
# command line:
#
#   PORT        a server of scripts/db.sh (tests, scratch) on 127.0.0.1:PORT, as its root without a password
#   SOCKET      a path starting with / (and not a file): the private server scripts/run.sh starts, the same way
#   OPTIONS     any other server (an office's), named as MariaDB's own client names it, for instance
#                 --defaults-extra-file=FILE   an option file whose [client] group holds host=, port=, user=,
#                                              password=, ssl-ca=... (read after ~/.my.cnf and /etc/mysql)
#                 --defaults-file=FILE         the same, read alone
#                 -h HOST  -P PORT  -S SOCKET  -u USER  --protocol=TCP  --ssl  --ssl-ca=FILE  --ssl-cert=FILE
#                 --ssl-key=FILE  --ssl-verify-server-cert
#                 -p                           ask for the password on the terminal (once, for every step of
#                                              the command), whatever standard input is
#               With no option the client's own settings apply: run as the system's root on the server's
#               computer, Debian's server is reached through its socket.
# A password is never taken on the command line (-pSECRET, --password=SECRET): every account of the
# computer reads the command lines of its processes. A password asked for goes to the client in a
# temporary option file only this user can read, removed when the command ends; never through the
# environment (MYSQL_PWD), which the process's owner can read back from /proc as well.

server_opts=()     # the options of every mariadb client run
server_where=      # the server as messages name it
server_shift=0     # how many arguments named it
server_tmp=

server_usage_error() { echo "$(basename "$0"): $1" >&2; exit 2; }

# server_from_args ARGS...: sets the variables above from the first arguments.
server_from_args() {
  local first=${1:-}
  if [[ $first =~ ^[0-9]+$ ]]; then
    server_opts=(--no-defaults --protocol=tcp -h 127.0.0.1 -P "$first" -u root)
    server_where="127.0.0.1:$first"; server_shift=1; return
  fi
  if [[ $first == /* ]] && [ ! -f "$first" ]; then
    server_opts=(--no-defaults --protocol=socket -S "$first" -u root)
    server_where=$first; server_shift=1; return
  fi
  local file= opts=() ask= n=0 shown=()
  while [ $# -gt 0 ]; do
    case $1 in
      --defaults-file=*|--defaults-extra-file=*)
        [ -z "$file" ] || server_usage_error "one option file only"
        [ -r "${1#*=}" ] || server_usage_error "cannot read the option file ${1#*=}"
        file=$1 ;;
      -h|-P|-S|-u|--host|--port|--socket|--user|--protocol|--ssl-ca|--ssl-capath|--ssl-cert|--ssl-key|--ssl-cipher|--tls-version)
        [ $# -ge 2 ] || server_usage_error "$1 needs a value"
        opts+=("$1" "$2"); shown+=("$1" "$2"); shift; n=$((n + 1)) ;;
      -h?*|-P?*|-S?*|-u?*|--host=*|--port=*|--socket=*|--user=*|--protocol=*) ;&
      --ssl|--skip-ssl|--ssl-verify-server-cert|--ssl-*=*|--tls-version=*)
        opts+=("$1"); shown+=("$1") ;;
      -p|--password) ask=1 ;;
      -p?*|--password=*)
        server_usage_error "no password on the command line: every account of this computer sees it in the process list. Use -p to be asked for it, or password= in the [client] group of an option file (--defaults-extra-file=FILE)" ;;
      --) n=$((n + 1)); break ;;
      *) break ;;
    esac
    shift; n=$((n + 1))
  done
  server_shift=$n
  [ -n "$file" ] && shown=("$file" "${shown[@]}")
  server_where=${shown[*]:-the client\'s own settings}
  if [ -n "$ask" ]; then
    local password
    # Asked on the terminal, as the stock client asks, whatever standard
    # input is: it may be what the command reads (a dump, "< file.sql").
    if ! (: </dev/tty) 2>/dev/null; then
      echo "$(basename "$0"): -p pede a senha no terminal, e este comando não tem um terminal." \
        "Execute-o em um terminal, ou informe a senha em password= no grupo [client] de um arquivo" \
        "de opções (--defaults-extra-file=ARQUIVO)." >&2
      exit 2
    fi
    # The terminal stops echoing before the prompt shows: what is typed as
    # soon as it shows is never echoed (read -s turns echo off only once it
    # starts reading, after the prompt). Echo comes back however this ends.
    local tty_was
    tty_was=$(stty -g </dev/tty 2>/dev/null) || tty_was=
    trap '[ -z "$tty_was" ] || stty "$tty_was" </dev/tty; exit 130' INT TERM HUP
    [ -z "$tty_was" ] || stty -echo </dev/tty
    printf 'Enter password: ' >/dev/tty
    IFS= read -rs password </dev/tty || true
    [ -z "$tty_was" ] || stty "$tty_was" </dev/tty
    printf '\n' >/dev/tty
    server_tmp=$(mktemp -d "${TMPDIR:-/tmp}/orbex-client.XXXXXX")
    trap 'rm -rf "$server_tmp"' EXIT
    trap 'exit 130' INT TERM HUP
    local escaped=${password//\\/\\\\}
    escaped=${escaped//\"/\\\"}
    (
      umask 077
      # The option file named on the command line first, so its password (if
      # any) gives way to the one typed.
      [ -n "$file" ] && printf '!include %s\n' "$(realpath "${file#*=}")"
      printf '[client]\npassword="%s"\n' "$escaped"
    ) >"$server_tmp/client.cnf"
    file="${file%%=*}"
    file="${file:---defaults-extra-file}=$server_tmp/client.cnf"
  fi
  # An option file must come first on the client's command line.
  server_opts=(${file:+"$file"} "${opts[@]}")
}

# server_client [ARGS...]: the mariadb client on that server.
server_client() {
  mariadb "${server_opts[@]}" --default-character-set=utf8mb4 "$@"
}
