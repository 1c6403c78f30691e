# Sourced by the scripts that start a real station: writes a Corvidel.ini and its data folder.
#   station_folder DIR PORT MODE NAME MESSAGE
# DIR/Corvidel.ini points at DIR/data, whose CorvidelSys.ini sets PORT (no system password);
# one profile for this user, MODE "a" (administrator) or "c" (client), named NAME, notified by
# pop-up with the alert sound off; MESSAGE, an RTF body, is Messages/20261212101010.rtf.
# Sets `login` to this user's login as the station sees it.
station_folder() {
  local dir=$1 port=$2 mode=$3 name=$4 message=$5
  login=$(id -un | tr '[:upper:]' '[:lower:]' | cut -c1-24)
  mkdir -p "$dir/data/Messages"
  printf '[DataPath]\r\nPath=data\r\n' > "$dir/Corvidel.ini"
  printf '[WinSock]\r\nPort=%s\r\n' "$port" > "$dir/data/CorvidelSys.ini"
  printf '001%spxoooooooooooooooyn%-24s%-40s%-1s%-16s%-12s%16s%-14s\r' "$mode" "$login" "$name" "" "None" "" \
    "oooooooooooooooo" "" > "$dir/data/CorvidelUsr.dat"
  printf '{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 Arial;}}\\f0 %s\\par}' "$message" \
    > "$dir/data/Messages/20261212101010.rtf"
}
