#!/usr/bin/env bash
# Prints the summary lines of two seeded online games: kavra-server with --deal-seed on loopback and
# four kavra-tool online-play copies (seeds 1..4) at table 1. First a table that deals the classic
# way (every copy gets the whole deck; these lines are the signature as it always was), then, after
# a line "fair", the same game at a table that deals fair (each copy sees only its own cards).
# usage: scripts/online-signature.sh KAVRA_TOOL KAVRA_SERVER PORT TABLEBASE DEALSEED
T=$1; S=$2; P=$3; B=$4; D=$5

# One game on a fresh server; $1.. are the server's extra options.
play() {
  W=$(mktemp -d /tmp/online_sig.XXXX)
  $S --data $W/data --listen 127.0.0.1:$P --table-port $B --deal-seed $D "$@" > $W/server.out 2>&1 &
  SP=$!
  for i in $(seq 1 100); do grep -q "tournament tables" $W/server.out 2>/dev/null && break; sleep 0.1; done
  URL=http://127.0.0.1:$P
  n=0
  for nick in Anna Boris Clara Dmitri; do
    $T web --url $URL/account register-account nick=$nick pw=pw-$nick city=Omsk country1=Russia country2=RU sex=F email=$nick@example.org dater=01.02.2026 > /dev/null
  done
  pids=""
  for nick in Anna Boris Clara Dmitri; do
    n=$((n+1))
    $T online-play --services $URL --nick $nick --pw pw-$nick --table 1 --seed $n > $W/copy$n.out 2> $W/copy$n.err &
    pids="$pids $!"
    for i in $(seq 1 200); do grep -q "seat " $W/copy$n.err 2>/dev/null && break; sleep 0.1; done
  done
  wait $pids
  for n in 1 2 3 4; do tail -1 $W/copy$n.out; done
  md5sum $W/copy1.out | cut -c1-32
  kill $SP; wait $SP 2>/dev/null
  rm -rf $W
}

play --classic-tables 1
echo fair
play
