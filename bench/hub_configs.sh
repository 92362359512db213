# shellcheck shell=bash
# The configurations of the hub benchmarks (sourced): two hubs (bench/make_hub_config: 1,000
# links, 20,000 and 40,000 echo areas with five subscriptions each, every hundredth by a mask
# over all links) and a small station (examples/typical.meshrc, its directories moved into the
# scratch directory), each with a nodelist directory whose list is current, so that a whole
# lrenew run does its real work (finds the list, reads its header, sees that no update is due) in
# little time and the load is what is measured. Needs $build (with lrenew, make_hub_config and
# make_weekly_lists) and the scratch directory $work.
#   lay_out_hub_configs      writes $work/20000/hub.cfg, $work/40000/hub.cfg, $work/typical/hub.cfg

# shellcheck disable=SC2154  # $build and $work are set by the script that sources this file
lay_out_hub_configs() {
    local gen="$build/make_weekly_lists" today ext areas name cfg
    today=$("$gen" today)
    ext=$("$gen" doy "$today")
    # The hubs: one nodelist directory with a list of today, an empty inbound.
    mkdir -p "$work/nl" "$work/inbound"
    "$gen" list Bench "$today" 10 1 "$work/nl/NODELIST.$ext"
    for areas in 20000 40000; do
        mkdir -p "$work/$areas/msg" "$work/$areas/files"
        "$build/bench/make_hub_config" "$work/$areas" 1000 "$areas"
        printf 'nodelistdir %s\nnodelist NODELIST\ndiffupdate %s\n' "$work/nl" \
            "$work/inbound/NODEDIFF" >> "$work/$areas/hub.cfg"
    done
    # The small station: its directories under $work/typical, both of its lists current.
    mkdir -p "$work/typical/log" "$work/typical/spool/nodelist" "$work/typical/spool/inbound"
    sed -e "s|/var/log/fido|$work/typical/log|" -e "s|/var/spool/fido|$work/typical/spool|" \
        examples/typical.meshrc > "$work/typical/hub.cfg"
    "$gen" list Bench "$today" 10 1 "$work/typical/spool/nodelist/NODELIST.$ext"
    "$gen" list Points "$today" 10 2 "$work/typical/spool/nodelist/POINTS.$ext"
    for name in 20000 40000 typical; do
        cfg=$work/$name/hub.cfg
        if ! MESHRC=$cfg "$build/lrenew" >/dev/null 2>&1; then
            echo "lrenew does not end with 0 on $cfg" >&2
            exit 1
        fi
        cat "$cfg" >/dev/null   # warm cache
    done
}
