#!/usr/bin/env bash
# The bookmarks dialog "Segnalibri" of a publication that keeps a list, as a
# user works it with the keyboard: Aggiungi marks the page shown; Vai, with
# the bookmark chosen in the list, goes to it while the dialog is open and
# closes it; Elimina tutti asks its question and, answered with OK, deletes
# every bookmark, which the file the run leaves holds: a count of 0. The
# fixture's keys: F3 to the second page, F5 back to the first, F4 opens the
# dialog, F6 follows the current bookmark; the first page's margins are
# #C04040, the second's #408040. The dialog's controls in tab order: Ok,
# Annulla, the list, Vai, Aggiungi, Cancella, Elimina tutti.
set -u
PLAYER_EXE="$1"
source "$(dirname "$0")/../support/e2e.sh"

# Opens the dialog from the view; DIALOG holds its id. Ok has the keyboard.
open_dialog() {
    press_key "$VIEW" F4
    wait_for_window "^Segnalibri$" 10
    DIALOG=$WINDOW
}

# Gives the dialog the keys $@ (xdotool's names), one after the other.
dialog_keys() {
    local key
    for key in "$@"; do press_key "$DIALOG" "$key"; done
}

# Waits up to 10 s for the dialog to be closed.
wait_for_dialog_closed() { wait_for_window_gone "^Segnalibri$" 10; }

# The player's temporary folder, where the bookmark file is kept.
wine_temp_folder() { winepath -u "$(bounded wine cmd.exe /c echo %TEMP% </dev/null 2>/dev/null | tr -d '\r')"; }

# A publication name of this run's own, so that no bookmark file of another
# run is read.
name=$(basename "$E2E_TMP")
cp "$VRS_FIXTURES/bookmarks.vrs" "$E2E_TMP/$name.vrs"
start_player "$(winepath -w "$E2E_TMP/$name.vrs")"
wait_for_view "Bookmarks"
VIEW=$WINDOW
wait_for_pixel "$VIEW" 10 10 "#C04040"

# Aggiungi on the second page, then Ok: Aggiungi, now disabled, hands the
# keyboard on to Cancella.
press_key "$VIEW" F3
wait_for_pixel "$VIEW" 10 10 "#408040"
open_dialog
dialog_keys Tab Tab Tab Tab space Tab Tab space
wait_for_dialog_closed

# Vai on the first page, with the one bookmark chosen in the list.
press_key "$VIEW" F5
wait_for_pixel "$VIEW" 10 10 "#C04040"
open_dialog
dialog_keys Tab Tab Down Tab space
wait_for_dialog_closed
wait_for_pixel "$VIEW" 10 10 "#408040"

# Elimina tutti, its question answered with OK, then Ok; following the
# current bookmark from the first page then changes nothing.
open_dialog
dialog_keys Tab Tab Tab Tab Tab Tab space
wait_for_box "Attenzione" $'Si \xe8 certi di voler cancellare tutti i segnalibri?' 10
press_key "$BOX" Return
dialog_keys Tab space
wait_for_dialog_closed
press_key "$VIEW" F5
wait_for_pixel "$VIEW" 10 10 "#C04040"
press_key "$VIEW" F6
expect_running 1
wait_for_pixel "$VIEW" 10 10 "#C04040" 1

# The close box ends the run, which saves the bookmarks.
close_window "$VIEW"
wait_for_exit 10
file="$(wine_temp_folder)/$name.bmk"
[ "$(od -An -tx1 "$file" 2>/dev/null | tr -d ' \n')" = "00000000" ] || fail "the bookmark file $file is not a count of 0"
rm -f "$file"
passed
