# Sourced (". scripts/sample-views.sh") from the project's folder: sets the
# positional parameters to kavex-cli's options that place the sample house's
# views as samples/views.tsv says (view, file, base point, distance).
set --
tab=$(printf '\t')
while IFS="$tab" read -r view file base distance; do
  case "$view" in ''|'#'*) continue ;; esac
  option=--$view-distance
  [ "$view" = plan ] && option=--plan-height
  set -- "$@" "--$view" "samples/$file" "--$view-base" "$base" "$option" "$distance"
done < samples/views.tsv
