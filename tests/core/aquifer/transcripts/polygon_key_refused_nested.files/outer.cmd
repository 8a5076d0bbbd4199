aquifer
layer 1
global
base 0
perm 10
thick 10
ret
reference
layer 1
1000 0 20
return
given
layer 1
uniflow 1 0
return
polygon
input P1
-60 -40
40 -40
40 30
-60 30
input P1
200 200
300 200
300 300
return
switch
call inner.cmd
retu
aquifer
order 6
overspec 4
auto on
layer 1
polygon P1
perm 250 250 50
return
switch
end
